// The gateway's Linux, as the library sees it through common/os.h. There is one at a time.
#pragma once

#include <cstdio>
#include <ctime>
#include <deque>
#include <set>

#include "machine/scratch_root.h"

struct uci_context;

namespace sim {

struct LogLine {
    int nPriority;
    std::string sText;
};

class Machine {
public:
    // Starts with the files that a gateway has when it is switched on.
    Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    ~Machine();
    static Machine& current();

    // Empties /tmp and the control files, and forgets the interfaces that commands made.
    void restart();
    // Empties the log, the console and the control files.
    void clearRecords();

    // As open(2). A control file under /proc is never created, and keeps every line that is written to it.
    int open(std::string_view sPath, int nFlags, unsigned unMode) const;
    // A libuci context that works under the scratch root; null while bUciAvailable is off.
    uci_context* openUci() const;
    // Carries out `uci add_list`, `cp`, `rm`, `ln`, `echo >` and `br2684ctl`, and gives the exit status.
    // Every other command succeeds without doing anything.
    int carryOut(const std::string& sCommand);

    // Adds a line to the output of "route -n".
    void addRoute(const std::string& sDestination, const std::string& sMask, const std::string& sIfname);

    void addLogLine(LogLine xLine);
    FILE* consoleStream() const { return m_pxConsole; }

    ScratchRoot xFiles;
    std::set<std::string> asInterfaces;
    std::string sRoutingTable;
    time_t nNow = 1'700'000'000;
    bool bUciAvailable = true;
    // Both forget their oldest part when they grow very long.
    std::deque<LogLine> aSyslog;
    std::string sConsole;

private:
    void resetControlFiles() const;

    FILE* m_pxConsole = nullptr;
};

} // namespace sim
