// A whole gateway: the host, the machine, and the library's own objects linked in. There is one at a time.
// The requests (init, get, modify, notify, tick, uninit) and the database are the Host's.
#pragma once

#include "host/host.h"
#include "machine/machine.h"
#include "machine/uci_file.h"

namespace sim {

// Log settings: the level times ten, plus 1 for syslog and 2 for the console.
inline constexpr uint32_t kLogErrors = 31;
inline constexpr uint32_t kLogEverything = 71;

class Gateway : public Host {
public:
    explicit Gateway(std::string_view sFactory = factoryDatabase());

    // INIT, the interface registration, and the flag file that ends the start. Gives the registration's
    // outcome.
    Outcome boot(const Fields& aHardware = standardHardware());
    // Switches off and on, up to just before INIT: what a real gateway keeps only in memory is gone.
    // A host may keep the hardware groups, or forget them.
    void restart(bool bKeepGroups = false);
    // Gives what fnProbe returns when it runs on a copy of this gateway, in a process and a scratch root of
    // its own, so that this one stays as it was whatever the probe does to it. An Error when the copy fails.
    std::string probeCopy(const std::function<std::string(Gateway&)>& fnProbe);

    Machine& machine() { return m_xMachine; }
    const ScratchRoot& files() const { return m_xMachine.xFiles; }

    // The committed package "network".
    std::string uciText() const { return files().read("/etc/config/network"); }
    std::vector<ConfigSection> uciSections() const { return parseUci(uciText()); }
    std::vector<std::string> uciNames() const;
    // Both are empty when there is no such section.
    Fields uci(std::string_view sSection) const { return section(sSection).aOptions; }
    std::string uciType(std::string_view sSection) const { return section(sSection).sType; }

    // Takes effect at once, also for library functions that are called directly.
    void setLogSetting(uint32_t unSetting);
    // The syslog lines of this priority or a more urgent one.
    std::vector<std::string> log(int nPriority = 7) const;
    // Whether syslog or the console has seen this text.
    bool logged(std::string_view sPart) const;
    // Forgets the log, the console, the control files' lines and the reply errors.
    void clearRecords();

private:
    ConfigSection section(std::string_view sName) const;

    Machine m_xMachine;
};

} // namespace sim
