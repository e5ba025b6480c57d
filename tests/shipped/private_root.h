// The shipped library deletes and writes files of the machine, so it only ever runs in a root of its own:
// a real shell, tools that record their arguments, and plain files in the place of /etc, /proc and /sys.
#pragma once

#include "host/host.h"
#include "host/words.h"

// A tool that the library has no reason to run.
inline constexpr const char* kIntruder = "intruder";

// Runs the body in a child process inside such a root; its failures fail the test. Where no root can be
// made the test is skipped, unless it is a native run with CI set.
void inPrivateRoot(const std::function<void(sim::Host&)>& fnBody);

// For the body. Waits for the commands in the background, and gives the name and the arguments of each tool
// that has run since the last time.
std::vector<sim::Words> takeCalls();
