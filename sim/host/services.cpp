// The system-command library and the LED.
#include "host/errors.h"
#include "host/platform.h"
#include "host/rings.h"

using namespace sim;

namespace {

constexpr uint32_t kInternetLed = 6;

int start(const std::string& sCommand)
{
    return Platform::current().runCommand(sCommand) == kNotStarted ? -1 : 0;
}

} // namespace

std::string sim::macaddrFor(std::string_view sIfname)
{
    // FNV-1a, so that the address is the same on every machine and in every run.
    uint32_t unHash = 2166136261U;
    for (const char cNext : sIfname)
        unHash = (unHash ^ static_cast<uint8_t>(cNext)) * 16777619U;
    char sAddress[DRUMA_MACADDR_SIZE];
    std::snprintf(sAddress, sizeof sAddress, "02:00:%02x:%02x:%02x:%02x", unHash >> 24, (unHash >> 16) & 0xFF,
                  (unHash >> 8) & 0xFF, unHash & 0xFF);
    return sAddress;
}

int druma_spawn(const char* psCommand, int nWait, int* pnExitStatus)
{
    if (psCommand == nullptr || nWait != DRUMA_WAIT || pnExitStatus == nullptr)
        misuse("druma_spawn needs a command, DRUMA_WAIT and a place for the status");
    const int nStatus = Platform::current().runCommand(psCommand);
    if (nStatus == kNotStarted)
        return -1;
    if (nStatus != kStatusUnwritten)
        *pnExitStatus = nStatus;
    return 0;
}

int druma_procdSpawn(const char* psAction, ProcdService* pxService)
{
    if (pxService->bEnable != 1 || pxService->sName[0] == '\0')
        misuse("procd was given a service that is disabled or has no name");
    return start(std::string("procd ") + psAction + ' ' + pxService->sCommand);
}

int druma_insmod(const char* psModulePattern, int /*nOptions*/)
{
    return start(std::string("insmod ") + psModulePattern);
}

int druma_getNextMacaddr(const char* psIfname, char* psMacaddr)
{
    if (!Platform::current().bGivesMacaddrs)
        return -1;
    putText(psMacaddr, DRUMA_MACADDR_SIZE, macaddrFor(psIfname));
    return 0;
}

int druma_ifconfigStats(const char* psIfname, IfStats* pxStats)
{
    const auto& aTraffic = Platform::current().aTraffic;
    const auto xFound = aTraffic.find(psIfname);
    if (xFound == aTraffic.end())
        return -1;
    *pxStats = xFound->second;
    return 0;
}

int GRUL_LEDSetAttribute(uint32_t unDevice, uint32_t unLed, LedAttr* pxAttr)
{
    if (unDevice != 0 || unLed != kInternetLed || pxAttr == nullptr)
        misuse("only the Internet LED belongs to this service");
    Platform::current().xLed = *pxAttr;
    return 0;
}
