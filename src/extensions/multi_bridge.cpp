#include "extensions/multi_bridge.h"

#include <optional>

#include "common/database.h"
#include "common/os.h"
#include "common/results.h"

namespace {

constexpr const char* kMultiBridgePath = "Device.X_TAVIK_Multi_Bridge";
constexpr int kHighestPriority = 7;

int checkRead(const DbList& xList, Caller xCaller = {})
{
    if (xList.refused())
        SL_LOG_FOR(xCaller, ERROR, "Error[%d]:Failed to retrieve object from DB.\n", xList.status());
    return xList.status();
}

// A request that changes only entries does not carry the switch.
int readEnable(Objects xList, Value& sEnable, Caller xCaller = {})
{
    if (sl_getValue(xList, dm::MultiBridge::Enable, sEnable) == 0)
        return 0;
    const DbList xStored = search(kMultiBridgePath, dm::MultiBridge::Enable, {}, xCaller);
    if (const int nRet = checkRead(xStored, xCaller); nRet != 0)
        return nRet;
    const int nRet = sl_getValue(xStored, dm::MultiBridge::Enable, sEnable);
    if (nRet != 0)
        SL_LOG_FOR(xCaller, ERROR, "Error[%d]:SL Get [%d] [%d] Failed \n", nRet,
                   static_cast<int>(Oid::MultiBridge), dm::MultiBridge::Enable.unId);
    return nRet;
}

// Any beginning of a word stands for it, so the empty text is "false". Neither, after an ERROR line, for the
// rest.
std::optional<bool> readSwitch(Str sEnable, Caller xCaller = {})
{
    if (sEnable == "0" || Str("false").startsWithNoCase(sEnable))
        return false;
    if (sEnable == "1" || Str("true").startsWithNoCase(sEnable))
        return true;
    SL_LOG_FOR(xCaller, ERROR, "Error: Reading Bool Val [%s]\n", sEnable.c_str());
    return std::nullopt;
}

void applyPriorityMap(Object xEntry, Caller xCaller = {})
{
    const Param xPriority = xEntry.find(dm::MultiBridgeEntry::Priority);
    const int nPriority = toInt(xPriority.value());
    const int nVLANId = toInt(xEntry[dm::MultiBridgeEntry::VLANID]);
    if (xEntry[dm::MultiBridgeEntry::Name].empty() || !isVlanId(nVLANId) || !xPriority || nPriority < 0 ||
        nPriority > kHighestPriority)
        return;

    SL_LOG_FOR(xCaller, DEBUG, "[vconfig set_egress_map eth1.%d : %d]\n", nVLANId, nPriority);
    printPlain("[vconfig set_egress_map eth1.%d : %d]\n", nVLANId, nPriority);
    for (int nInternal = 0; nInternal <= kHighestPriority; ++nInternal)
        os::runShell(Value::format("vconfig set_egress_map eth1.%d %d %d &", nVLANId, nInternal, nPriority));
}

} // namespace

int tavik_sl_MultiBridge_handler(Objects xList)
{
    DbList xStored;
    if (!xList) {
        xStored = readSubtree(kMultiBridgePath);
        if (const int nRet = checkRead(xStored); nRet != 0)
            return nRet;
        xList = xStored;
    }
    Value sEnable;
    if (const int nRet = readEnable(xList, sEnable); nRet != 0)
        return nRet;

    const std::optional<bool> bOn = readSwitch(sEnable);
    if (!bOn)
        return kErrInvalidValue;
    if (*bOn) {
        for (Object xEntry : xList.all(Oid::MultiBridgeEntry))
            applyPriorityMap(xEntry);
    }
    return 0;
}

int checkMultiBridgeSwitch(Objects xList)
{
    for (Object xSwitch : xList.all(Oid::MultiBridge)) {
        if (const Param xEnable = xSwitch.find(dm::MultiBridge::Enable);
            xEnable && !readSwitch(xEnable.value()))
            return kErrInvalidValue;
    }
    return 0;
}
