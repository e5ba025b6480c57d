// The machine. Every file, process and interface is reached through here, so that the simulator can link
// its own implementation and keep the library inside a scratch directory. os_linux.cpp is the one that ships.
#pragma once

#include <dirent.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/types.h>
#include <time.h>

#include "common/text.h"

struct uci_context;

namespace os {

// As open(2): a descriptor, or -1 with errno set.
int openFile(Str sPath, int nFlags, mode_t unMode = 0);
bool exists(Str sPath);
bool removeFile(Str sPath);
// As opendir(3).
DIR* openDirectory(Str sPath);

// False when the shell command is known to have failed.
bool runShell(Str sCommand);
// The output of a shell command, or null.
FILE* openPipe(Str sCommand);
void closePipe(FILE* pxPipe);

bool hasInterface(Str sIfname);

// A new libuci context, or null.
uci_context* openUci();

time_t now();
void writeSyslog(int nPriority, const char* psFormat, va_list xArgs) __attribute__((format(printf, 2, 0)));
FILE* console();

} // namespace os
