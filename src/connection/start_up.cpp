#include "connection/start_up.h"

#include "common/hardware.h"
#include "common/upper_layers.h"
#include "common/wan_lookup.h"
#include "connection/old_connection.h"

namespace {

// The differences between starting an IP and a PPP connection.
struct InterfaceKind {
    bool bPPP;
    const char* psRoot;
    ParamId xCount;
    ParamId xName;
    ParamId xLowerLayers;
    const char* psBadCount;
};

constexpr InterfaceKind kIp = {false,
                               "Device.IP.",
                               dm::Ip::InterfaceNumberOfEntries,
                               dm::IpInterface::Name,
                               dm::IpInterface::LowerLayers,
                               "Invalid value of IP"};
constexpr InterfaceKind kPpp = {true,
                                "Device.PPP.",
                                dm::Ppp::InterfaceNumberOfEntries,
                                dm::PppInterface::Name,
                                dm::PppInterface::LowerLayers,
                                "Improper value of PPP"};

int bringUp(Objects xList, Object xInterface, const StoredConnection& xConn, const InterfaceKind& xKind)
{
    if (xKind.bPPP)
        return sl_bringPPPConn(xList, xInterface, xConn);
    // The stored Enable only echoes an earlier start-up's answer, so it must not keep this one from
    // happening.
    if (const Param xEnable = xInterface.find(dm::IpInterface::Enable))
        xEnable.setValue("true");
    return sl_bringIPConn(xList, xInterface, xConn);
}

int restart(xSlRequest& xRequest, Objects xList, Object xInterface, const StoredConnection& xConn,
            const InterfaceKind& xKind, GroupState xGroup, Caller xCaller)
{
    const char* psSection = xConn.sUCISection.c_str();
    SL_LOG_FOR(xCaller, DEBUG, "WAN:%s bNewConnGroup:%d bL1Enabled:%d bL1LinkEnabled:%d\n", psSection,
               xGroup.bNewConnGroup, xGroup.bL1Enabled, xGroup.bL1LinkEnabled);
    OwnRequest xTeardown;
    int nRet = xGroup.bNewConnGroup ? 0 : sl_delOldConn(xTeardown, xConn, xInterface[xKind.xLowerLayers]);

    if (xGroup.bL1Enabled && xGroup.bL1LinkEnabled) {
        SL_LOG_FOR(xCaller, DEBUG, "Adding UCI Configuration for %s\n", psSection);
        nRet = bringUp(xList, xInterface, xConn, xKind);
    } else if (xGroup.bL1Enabled) {
        SL_LOG_FOR(xCaller, DEBUG, "Not Adding UCI Configuration for %s [Link is Disabled]\n", psSection);
    } else if (xKind.bPPP) {
        SL_LOG_FOR(xCaller, INFO, "Not bringing up Connection %s as WAN Mode is Disabled\n", psSection);
    } else {
        SL_LOG_FOR(xCaller, DEBUG, "Not bringing up Connection %s as WAN Mode is Disabled\n", psSection);
    }
    const int nStatus =
        xGroup.bL1Enabled ? sl_doDBCorrection(xInterface, xInterface[xKind.xLowerLayers], xConn) : 0;
    const Path sMappingObjName = xKind.bPPP ? sl_getMappingIPObjName(xConn.sIfname) : xInterface.path();
    SL_LOG_FOR(xCaller, DEBUG, "Mapping IP Object Name:%s\n", sMappingObjName.c_str());
    SL_LOG_FOR(xCaller, DEBUG, "Connection [%s] validation status:%d[valid:%d]\n", psSection, nStatus, 0);
    Reply(xRequest.pxObjList, xCaller)
        .modify(sMappingObjName)
        .set("Enable", xGroup.bL1Enabled && nStatus == 0 ? "true" : "false");
    if (xTeardown.pxObjList != nullptr)
        Objects(xRequest.pxObjList).appendCopies(xTeardown.pxObjList);
    return nRet;
}

int initConfig(xSlRequest& xRequest, const StoredConnection& xConn, const InterfaceKind& xKind,
               GroupState xGroup, Presence& ePresence, Caller xCaller = {})
{
    const DbList xList = readSubtree(xKind.psRoot, xCaller);
    if (!xList)
        return -1;
    const int nCount = xList.number(xKind.xCount);
    if (nCount == 0)
        ePresence = Presence::Absent;
    if (!isUsableCount(nCount)) {
        SL_LOG_FOR(xCaller, ERROR, "%s InterfaceNumberOfEntries [%d]\n", xKind.psBadCount, nCount);
        return -1;
    }
    const Object xInterface = xList.all(xKind.xName.eObject, nCount).find(xKind.xName, xConn.sIfname);
    if (!xInterface) {
        ePresence = Presence::Absent;
        return 0;
    }
    ePresence = Presence::Found;
    return restart(xRequest, xList, xInterface, xConn, xKind, xGroup, xCaller);
}

void startConnection(xSlRequest& xRequest, const StoredConnection& xConn, GroupState xGroup,
                     Object xEntry = Object(), Caller xCaller = {})
{
    Presence ePresence = Presence::Unread;
    const bool bPPP = xConn.bWAN && xConn.sIfname.startsWith("ppp");
    if ((bPPP ? sl_initPPPConfig : sl_initIpConfig)(xRequest, xConn, xGroup, ePresence) != 0)
        SL_LOG_FOR(xCaller, CRITICAL, "Not able to bring up %s [%s]\n", xConn.sUCISection.c_str(),
                   xConn.sIfname.c_str());
    if (ePresence == Presence::Found)
        return;
    SL_LOG_FOR(xCaller, ERROR, "Connection %s not found in configuration\n", xConn.sIfname.c_str());
    // Deletes that were only stored leave the entry behind, and nothing runs for it after this start. A
    // table that could not be read proves nothing.
    if (ePresence == Presence::Absent)
        removeEntry(xRequest.pxObjList, xEntry);
}

// An entry with the name or section of a later one is left from a connection that the later one replaced,
// since adds append their entries.
bool isReplaced(ObjectRange xEntries, Object xEntry, const Side& xSide)
{
    return xEntries.findLast(xSide.xConnectionName, xEntry[xSide.xConnectionName]).node() != xEntry.node() ||
           xEntries.findLast(xSide.xUciSection, xEntry[xSide.xUciSection]).node() != xEntry.node();
}

// The ATM group is named "atm", and has the connections of every circuit.
bool belongsToWanGroup(Object xEntry, int nInstance, Str sGroupIfname, Caller xCaller = {})
{
    Str sBaseIfName = xEntry[dm::WanConnection::BaseInterfaceName];
    if (const Str sName = xEntry[dm::WanConnection::ConnectionName];
        sBaseIfName.empty() && sName.startsWith("pppoa-")) {
        SL_LOG_FOR(
            xCaller, DEBUG,
            "Avoiding Base Interface check for %s, as there is no base interface for PPPoA Connections\n",
            sName.c_str());
        sBaseIfName = "atm";
    }
    SL_LOG_FOR(xCaller, INFO, "WANConnection Instance:%d sBaseIfName:|%s| pxConnGrpInfo->sIfname:|%s|\n",
               nInstance, sBaseIfName.c_str(), sGroupIfname.c_str());
    return (!sBaseIfName.empty() && sBaseIfName == sGroupIfname) ||
           (sGroupIfname == "atm" && sBaseIfName.startsWith("nas"));
}

} // namespace

int sl_initConn(xSlRequest& xRequest, Str sConnType, Str sIfname, const InHand& xInHand, GroupState xGroup)
{
    SL_LOG(DEBUG, "bNewConnGroup:%d bL1Enabled:%d bL1LinkEnabled:%d\n", xGroup.bNewConnGroup,
           xGroup.bL1Enabled, xGroup.bL1LinkEnabled);
    const Path sDefGatewayObj = lookUpDefaultWan();
    const NwHardware xHardware(xInHand);
    if (!xHardware)
        return -1;
    const InHand xStarting = xInHand.withGroups(xHardware);
    const bool bWAN = sConnType == "WAN";
    if (!bWAN && sConnType != "LAN") {
        SL_LOG(ERROR, "Unknown Connection Type:%s[LAN/WAN]\n", sConnType.c_str());
        return -1;
    }
    const Side& xSide = sideOf(bWAN);
    const int nCount = xHardware.number(xSide.xConnectionCount);
    SL_LOG(DEBUG, "%s Connection NumberOfEntries: %d\n", xSide.psName, nCount);
    if (!isUsableCount(nCount)) {
        SL_LOG(ERROR, "Invalid value of %s Connection NumberOfEntries [%d]\n", xSide.psName, nCount);
        return -1;
    }

    int nInstance = 0;
    const ObjectRange xEntries = xSide.connections(xHardware);
    for (Object xEntry : xEntries) {
        ++nInstance;
        if (bWAN && !belongsToWanGroup(xEntry, nInstance, sIfname))
            continue;
        // Answered once for all the groups that visit it.
        if (isReplaced(xEntries, xEntry, xSide)) {
            removeEntry(xRequest.pxObjList, xEntry);
            continue;
        }
        const StoredConnection xConn = {.sIfname = xEntry[xSide.xConnectionName],
                                        .sUCISection = xEntry[xSide.xUciSection],
                                        .sDefGatewayObj = sDefGatewayObj,
                                        .bWAN = bWAN,
                                        .xInHand = xStarting};
        SL_LOG(DEBUG, "[INIT %s Connection:%d] sConnIfName:%s sUCISection:%s\n", xSide.psName, nInstance,
               xConn.sIfname.c_str(), xConn.sUCISection.c_str());
        startConnection(xRequest, xConn, xGroup, xEntry);
    }
    return sDefGatewayObj.empty() ? -1 : 0;
}

int sl_initIpConfig(xSlRequest& xRequest, const StoredConnection& xConn, GroupState xGroup,
                    Presence& ePresence)
{
    SL_LOG(
        DEBUG,
        "psIfname:%s psDefGatewayObj:%s psUCISection:%s bNewConnGroup:%d bL1Enabled,:%d bL1LinkEnabled:%d\n",
        xConn.sIfname.c_str(), xConn.sDefGatewayObj.c_str(), xConn.sUCISection.c_str(), xGroup.bNewConnGroup,
        xGroup.bL1Enabled, xGroup.bL1LinkEnabled);
    return initConfig(xRequest, xConn, kIp, xGroup, ePresence);
}

int sl_initPPPConfig(xSlRequest& xRequest, const StoredConnection& xConn, GroupState xGroup,
                     Presence& ePresence)
{
    SL_LOG(DEBUG, "psIfname:%s psDefGatewayObj:%s psUCISection:%s bL1Enabled:%d bL1LinkEnabled:%d\n",
           xConn.sIfname.c_str(), xConn.sDefGatewayObj.c_str(), xConn.sUCISection.c_str(), xGroup.bL1Enabled,
           xGroup.bL1LinkEnabled);
    return initConfig(xRequest, xConn, kPpp, xGroup, ePresence);
}

void startLoopback(xSlRequest& xRequest, Caller xCaller)
{
    // The loopback keeps its names, so it has nothing to answer.
    const InHand xNothing;
    startConnection(xRequest, {.sIfname = "lo", .sUCISection = kLoopbackSection, .xInHand = xNothing}, {},
                    Object(), xCaller);
}
