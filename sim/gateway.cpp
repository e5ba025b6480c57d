/*
 * Runs a simulated gateway: it ties the library's entry function to a simulated host and machine,
 * boots and restarts them, and answers questions about the configuration and logs that they leave.
 * Shell commands travel from the platform to the machine through a callback that the constructor
 * installs. Requests change the state held by platform, database and machine, and restart drops
 * the volatile part of it. A probe that must not disturb this state runs in a forked child, which
 * sends its answer back through a pipe.
 */
#include "gateway.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "entry/entry.h"
#include "host/errors.h"

namespace sim {
namespace {

// What the library has when it is loaded. Its globals outlive a Gateway.
constexpr uint32_t kInitialLogSetting = 51;

} // namespace

Gateway::Gateway(std::string_view sFactory) : Host(sl_network_handler, _sl_id, sFactory)
{
    platform().fnShell = [this](const std::string& sCommand) { return m_xMachine.carryOut(sCommand); };
    // Goes through setLogSetting rather than writing the field alone, as the library would
    // otherwise go on with the setting that an earlier Gateway left in its globals.
    setLogSetting(kInitialLogSetting);
}

Outcome Gateway::boot(const Fields& aHardware)
{
    init();
    Outcome xOutcome = notify(NOTIFY_IFACE_REGISTRATION, aHardware);
    files().write("/tmp/init_done", "");
    return xOutcome;
}

void Gateway::restart(bool bKeepGroups)
{
    m_xMachine.restart();
    database().forgetVolatile(bKeepGroups);
    platform().unTimerPeriod.reset();
    platform().xLed.reset();
}

std::string Gateway::probeCopy(const std::function<std::string(Gateway&)>& fnProbe)
{
    int anPipe[2];
    if (pipe(anPipe) != 0)
        throw Error("cannot make a pipe to a copy of the gateway");
    // Else what is buffered would be written twice.
    std::fflush(nullptr);
    const pid_t nChild = fork();
    if (nChild < 0)
        throw Error("cannot copy the gateway");

    if (nChild == 0) {
        close(anPipe[0]);
        int nStatus = 0;
        std::string sAnswer;
        bool bMoved = false;
        try {
            m_xMachine.xFiles.moveToCopy();
            bMoved = true;
            sAnswer = fnProbe(*this);
        } catch (const std::exception& xError) {
            sAnswer = xError.what();
            nStatus = 1;
        }
        // A single write may take only part of a long answer, so each round continues from unDone.
        for (size_t unDone = 0; unDone < sAnswer.size();) {
            const ssize_t nWritten = write(anPipe[1], sAnswer.data() + unDone, sAnswer.size() - unDone);
            if (nWritten <= 0)
                break;
            unDone += static_cast<size_t>(nWritten);
        }
        // The files are this gateway's until the copy has them.
        std::error_code xIgnored;
        if (bMoved)
            std::filesystem::remove_all(m_xMachine.xFiles.real("/"), xIgnored);
        // Nothing of this process's may run down: its objects are the parent's too.
        _exit(nStatus);
    }

    // If this process kept its own write end open, read would never report the end of the data and
    // the loop below would wait forever.
    close(anPipe[1]);
    std::string sAnswer;
    char acBuffer[4096];
    for (ssize_t nRead; (nRead = read(anPipe[0], acBuffer, sizeof acBuffer)) != 0;) {
        if (nRead > 0)
            sAnswer.append(acBuffer, static_cast<size_t>(nRead));
        else if (errno != EINTR)
            break;
    }
    close(anPipe[0]);
    int nStatus = 0;
    // The wait comes after the reading, because a child whose answer exceeds the pipe's capacity
    // cannot exit until someone drains it. A signal may interrupt the wait, which is then
    // repeated.
    while (waitpid(nChild, &nStatus, 0) < 0 && errno == EINTR) {
    }
    // When the probe threw, sAnswer holds the text of its exception. The message shows the raw
    // wait status, so exit code 1 appears as 256.
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        throw Error("the copy of the gateway failed (status " + std::to_string(nStatus) + "): " + sAnswer);
    return sAnswer;
}

std::vector<std::string> Gateway::uciNames() const
{
    std::vector<std::string> asNames;
    for (const ConfigSection& xSection : uciSections())
        asNames.push_back(xSection.sName);
    return asNames;
}

ConfigSection Gateway::section(std::string_view sName) const
{
    for (const ConfigSection& xSection : uciSections()) {
        if (xSection.sName == sName)
            return xSection;
    }
    return {};
}

void Gateway::setLogSetting(uint32_t unSetting)
{
    platform().unLogSetting = unSetting;
    // A request without an operation only makes the entry refresh its globals.
    xSlRequest xRequest = {};
    sl_network_handler(hostCallbacks(), &xRequest);
}

std::vector<std::string> Gateway::log(int nPriority) const
{
    std::vector<std::string> asLines;
    for (const LogLine& xLine : m_xMachine.aSyslog) {
        // Smaller numbers are more urgent: with nPriority 3, lines of priority 0 to 3 pass and a
        // warning of priority 4 does not.
        if (xLine.nPriority <= nPriority)
            asLines.push_back(xLine.sText);
    }
    return asLines;
}

bool Gateway::logged(std::string_view sPart) const
{
    const auto fnHolds = [sPart](const LogLine& xLine) {
        return xLine.sText.find(sPart) != std::string::npos;
    };
    return m_xMachine.sConsole.find(sPart) != std::string::npos ||
           std::any_of(m_xMachine.aSyslog.begin(), m_xMachine.aSyslog.end(), fnHolds);
}

void Gateway::clearRecords()
{
    m_xMachine.clearRecords();
    takeReplyErrors();
}

} // namespace sim
