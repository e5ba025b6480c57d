#include "common/os.h"

#include <errno.h>
#include <fcntl.h>
#include <net/if.h>
#include <stdlib.h>
#include <syslog.h>
#include <unistd.h>

#include "common/libuci.h"

namespace os {

int openFile(Str sPath, int nFlags, mode_t unMode)
{
    return open(sPath.c_str(), nFlags | O_CLOEXEC, unMode);
}

bool exists(Str sPath)
{
    return access(sPath.c_str(), F_OK) == 0;
}

bool removeFile(Str sPath)
{
    return remove(sPath.c_str()) == 0;
}

DIR* openDirectory(Str sPath)
{
    return opendir(sPath.c_str());
}

bool runShell(Str sCommand)
{
    // In a host that ignores SIGCHLD the command runs, but its status is lost.
    const int nStatus = system(sCommand.c_str());
    return nStatus == 0 || (nStatus == -1 && errno == ECHILD);
}

FILE* openPipe(Str sCommand)
{
    return popen(sCommand.c_str(), "r");
}

void closePipe(FILE* pxPipe)
{
    pclose(pxPipe);
}

bool hasInterface(Str sIfname)
{
    return if_nametoindex(sIfname.c_str()) != 0;
}

uci_context* openUci()
{
    return uci_alloc_context();
}

time_t now()
{
    return time(nullptr);
}

void writeSyslog(int nPriority, const char* psFormat, va_list xArgs)
{
    vsyslog(nPriority, psFormat, xArgs);
}

FILE* console()
{
    return stdout;
}

} // namespace os
