#include "gateway.h"

#include <algorithm>

#include "entry/entry.h"

namespace sim {
namespace {

// What the library has when it is loaded. Its globals outlive a Gateway.
constexpr uint32_t kInitialLogSetting = 51;

} // namespace

Gateway::Gateway(std::string_view sFactory) : Host(sl_network_handler, _sl_id, sFactory)
{
    platform().fnShell = [this](const std::string& sCommand) { return m_xMachine.carryOut(sCommand); };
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
