// The simulator's implementation of common/os.h.
#include "common/os.h"

#include "host/errors.h"
#include "host/platform.h"
#include "machine/machine.h"

using sim::Machine;
using sim::Platform;

namespace os {

int openFile(Str sPath, int nFlags, mode_t unMode)
{
    // No path of the library's own climbs, so such a one was made of outside text.
    if (sPath.contains("/../"))
        sim::misuse(std::string("the path \"") + sPath.c_str() + "\" leaves its directory");
    return Machine::current().open(sPath.c_str(), nFlags, unMode);
}

bool exists(Str sPath)
{
    return Machine::current().xFiles.exists(sPath.c_str());
}

// As remove(3), this takes a file or an empty directory, and of a link only the link itself.
bool removeFile(Str sPath)
{
    return remove(Machine::current().xFiles.real(sPath.c_str()).c_str()) == 0;
}

DIR* openDirectory(Str sPath)
{
    return opendir(Machine::current().xFiles.real(sPath.c_str()).c_str());
}

bool runShell(Str sCommand)
{
    return Platform::current().runCommand(sCommand.c_str()) == 0;
}

FILE* openPipe(Str sCommand)
{
    // The routing table is the one output that can be read back. It is served from sRoutingTable,
    // whatever runCommand did, unless the command could not start.
    if (sCommand != "route -n")
        sim::misuse(std::string("there is no output for the command ") + sCommand.c_str());
    if (Platform::current().runCommand(sCommand.c_str()) == sim::kNotStarted)
        return nullptr;
    // The stream reads the string's own buffer and not a copy, so the table must not change
    // between openPipe and closePipe.
    std::string& sTable = Machine::current().sRoutingTable;
    return fmemopen(sTable.data(), sTable.size(), "r");
}

void closePipe(FILE* pxPipe)
{
    // The stream is plain memory with no child process to wait for, hence fclose and not pclose.
    fclose(pxPipe);
}

bool hasInterface(Str sIfname)
{
    return Machine::current().asInterfaces.contains(sIfname.c_str());
}

uci_context* openUci()
{
    return Machine::current().openUci();
}

time_t now()
{
    return Machine::current().nNow;
}

void writeSyslog(int nPriority, const char* psFormat, va_list xArgs)
{
    char* psLine = nullptr;
    if (vasprintf(&psLine, psFormat, xArgs) < 0)
        sim::misuse(std::string("a log line cannot be formatted: ") + psFormat);
    // LogLine keeps its text in a std::string, which is a copy, so the buffer from vasprintf can
    // be freed right after.
    Machine::current().addLogLine({nPriority, psLine});
    free(psLine);
}

FILE* console()
{
    return Machine::current().consoleStream();
}

} // namespace os
