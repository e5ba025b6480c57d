// Commands that the library waits for, and the network daemon.
#pragma once

#include "common/log.h"
#include "common/text.h"

// Runs a shell command through the host. -1, after an ERROR line, when it did not start
// or ended with a status of 128 or more; lower statuses count as success.
int runCommand(Str sCommand, Caller xCaller = {});

// The text as exactly one word of a shell command; a harmless one is left as it is.
using ShellWord = Text<4 * MAX_VALUE_SIZE>;
ShellWord shellWord(const Value& sText);

// Starts netifd.
int sl_initNetwork();
// Makes netifd take up what was committed to UCI.
int sl_reloadNetwork();
