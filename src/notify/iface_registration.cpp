#include "notify/notify.h"

#include "common/alias.h"
#include "common/hardware.h"
#include "common/related_objects.h"
#include "extensions/device.h"
#include "extensions/multi_bridge.h"
#include "notify/conn_groups.h"

namespace {

void sl_createTR181ObjStackinForLanIfaces(xSlRequest& xRequest, const ConnGrpInfo& xGroup)
{
    const Aliases xAliases;
    Reply xReply(xRequest.pxObjList);
    xReply.append("Device.Ethernet.Link.", OBJ_ADD, {.unFlag = FLAG_BOOKKEEPING})
        .set("Enable", "true")
        .set("Alias", xAliases.ethLink())
        .set("Name", xGroup.sIfname)
        .set("LowerLayers", xGroup.sL1ObjectName);
    xReply.append("Device.IP.Interface.", OBJ_ADD, {.unFlag = FLAG_BOOKKEEPING})
        .set("Name", xGroup.sIfname)
        .set("Alias", xAliases.ipInterface())
        .set("LowerLayers", xAliases.ethLinkPath())
        .set("X_KORVEN_COM_UpStream", "false");
    addOwnRoute(xReply, xAliases.ipInterfacePath(), FLAG_BOOKKEEPING).set("GatewayIPAddress", "");
}

// The LAN connections span the ports, so they start once, after every port is known.
int registerLanGroups(xSlRequest& xRequest, const ConnGroups& xGroups, const InHand& xInHand,
                      Caller xCaller = {})
{
    const ConnGrpInfo* pxFirst = nullptr;
    for (const ConnGrpInfo& xGroup : xGroups) {
        if (!xGroup.isLan())
            continue;
        if (pxFirst == nullptr)
            pxFirst = &xGroup;
        sl_updateVendorConfig(xRequest, xInHand, xGroup);
        if (tavik_isInitDone() == 0)
            SL_LOG_FOR(xCaller, DEBUG, "TAVIK : already init done!");
        else
            sl_createTR181ObjStackinForLanIfaces(xRequest, xGroup);
    }
    return pxFirst != nullptr ? sl_bringConnections(xRequest, *pxFirst, xInHand, {}) : 0;
}

// The request in hand of a registration: its groups are a copy of the stored ones that it brings in line
// with the report.
InHand workingCopy(const xSlRequest& xRequest, Objects xHardware)
{
    return {.xGroups = xHardware, .xReply = xRequest.pxObjList};
}

// A group that is reported as it is stored keeps its connections running.
int registerWanGroup(xSlRequest& xRequest, const ConnGrpInfo& xGroup, const InHand& xInHand, int nResultSoFar)
{
    const GroupChange xChange = sl_updateVendorConfig(xRequest, xInHand, xGroup);
    return xChange.bModified ? sl_bringConnections(xRequest, xGroup, xInHand, xChange) : nResultSoFar;
}

} // namespace

int sl_handleIfaceRegistration(xSlRequest& xRequest)
{
    const DbList xHardware = readSubtree(kNwHardwarePath);
    if (xHardware.refused())
        SL_LOG(ERROR, "Error[%d]:Device.X_KORVEN_COM_NwHardware Get Value From DB Error", xHardware.status());
    if (!xHardware.isRead())
        return xHardware.status();
    if (!newReplyList(xRequest))
        return -1;

    ConnGroups xGroups("iface_registration.cpp");
    sl_getConnGrpInfo(xRequest.pxParamList, xGroups);
    for (ConnGrpInfo& xGroup : xGroups) {
        if (xGroup.sBond != "true")
            xGroup.sBond = "false";
    }

    // The working copy of the groups is what the registration's lookups go by.
    const InHand xInHand = workingCopy(xRequest, xHardware);
    int nRet = registerLanGroups(xRequest, xGroups, xInHand);
    for (const ConnGrpInfo& xGroup : xGroups) {
        if (xGroup.isWan())
            nRet = registerWanGroup(xRequest, xGroup, xInHand, nRet);
    }
    tavik_sl_MultiBridge_handler();
    return nRet;
}

int sl_WANModeChange(xSlRequest& xRequest)
{
    const NwHardware xHardware;
    if (!xHardware || !newReplyList(xRequest))
        return -1;
    ConnGroups xGroups("iface_registration.cpp");
    sl_getConnGrpInfo(xRequest.pxParamList, xGroups);
    sl_fillConnGrpInfo(xGroups, xHardware);

    const InHand xInHand = workingCopy(xRequest, xHardware);
    int nRet = 0;
    for (const ConnGrpInfo& xGroup : xGroups) {
        if (xGroup.isWan()) {
            SL_LOG(DEBUG, "Processing WAN Mode %s ...", xGroup.sMode.c_str());
            nRet = registerWanGroup(xRequest, xGroup, xInHand, nRet);
        }
    }
    return nRet;
}
