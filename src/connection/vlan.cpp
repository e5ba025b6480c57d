#include "connection/vlan.h"

#include <initializer_list>

#include "common/hardware.h"
#include "common/notification.h"
#include "common/uci_section.h"
#include "connection/acceleration.h"

namespace {

// The side ("WAN" or "LAN") and the mode of the group that owns a base interface.
int sl_getIfaceModeType(Str sBaseIfName, const InHand& xInHand, Value& sType, Value& sMode)
{
    const NwHardware xHardware(xInHand);
    if (!xHardware)
        return -1;
    for (const Side* pxSide : {&kWanSide, &kLanSide}) {
        for (Object xGroup : xHardware.all(pxSide->xInterfaceName.eObject)) {
            const Str sInterfaceName = xGroup[pxSide->xInterfaceName];
            SL_LOG(DEBUG, "pxParam->sParamValue:%s psBaseIfName:%s", sInterfaceName.c_str(),
                   sBaseIfName.c_str());
            if (sInterfaceName != sBaseIfName)
                continue;
            sType = pxSide->psName;
            sMode = xGroup[pxSide->xMode];
            SL_LOG(DEBUG, "Interface Name %s is found under %sGroup", sBaseIfName.c_str(), pxSide->psName);
            SL_LOG(DEBUG, "Base Interface name:%s Type:%s Mode:%s", sBaseIfName.c_str(), sType.c_str(),
                   sMode.c_str());
            return 0;
        }
    }
    SL_LOG(DEBUG, "Base Interface name %s not found in Vendor DB", sBaseIfName.c_str());
    return -1;
}

int sl_sendVLANAddRemNotification(int nVLANId, bool bAdd, Str sIfname, Str sType, Str sMode)
{
    Notification xMsg;
    xMsg.add("iface_name", sIfname)
        .add("iface_type", sType)
        .add("iface_mode", sMode)
        .addFlag("status", bAdd)
        .add("iface_vlanid", Text<10>(decimal(nVLANId)));
    if (!xMsg.ready())
        return -1;
    SL_LOG(INFO, "-------------- [NW SL]: Sent NOTIFY_VLAN_CONFIG [Id:%d]-----------", NOTIFY_VLAN_CONFIG);
    xMsg.send(NOTIFY_VLAN_CONFIG);
    return 0;
}

// False when the section is there already. The caller commits.
bool addVlanSection(Str sBaseIface, int nVLANId, bool bWriteUCI, Caller xCaller = {})
{
    const UciSection xSection(vlanSectionName(sBaseIface, nVLANId, xCaller), xCaller);
    if (xSection.exists())
        return false;
    const Value sIfname = vlanIfname(sBaseIface, nVLANId);
    SL_LOG_FOR(xCaller, DEBUG, "Adding new VLAN interface %s to the system ...", sIfname.c_str());
    if (bWriteUCI) {
        xSection.create("interface");
        xSection.set("ifname", sIfname);
        xSection.set("enable_vlan", "1");
    }
    xSection.setSteering();
    return true;
}

bool isVlanInUse(const DeviceStack& xStack, const InHand& xInHand)
{
    const NwHardware xHardware(xInHand);
    for (Object xEntry : kWanSide.connections(xHardware)) {
        const Str sSection = xEntry[dm::WanConnection::UciSection];
        if (UciSection(sSection).get("ifname") == xStack.carrier() ||
            UciSection(macvlanSectionName(xStack, sSection)).exists())
            return true;
    }
    return !xHardware;
}

} // namespace

Value wanDeviceName(const DeviceStack& xStack, Str sUCISection)
{
    if (!xStack.bMACVLAN)
        return xStack.sBaseIface.startsWith("wwan") ? Value::format("wwan-%s", sUCISection.c_str())
                                                    : xStack.carrier();
    return sl_getWANIfaceName(xStack, sUCISection);
}

Value sl_createWANIface(const DeviceStack& xStack, Str sUCISection, const InHand& xInHand,
                        bool bL1LinkEnabled)
{
    SL_LOG(DEBUG, "bVLAN:%d nVLANId:%d bMACVLAN:%d psUCISection:%s psBaseIface:%s", xStack.bVLAN,
           xStack.nVLANId, xStack.bMACVLAN, sUCISection.c_str(), xStack.sBaseIface.c_str());
    const UciWatch xUci;
    if (xStack.bVLAN && addVlanSection(xStack.sBaseIface, xStack.nVLANId, bL1LinkEnabled)) {
        commitSections();
        if (!xUci.failed())
            sl_handleVLANAddRemEvent(xStack.sBaseIface, xStack.nVLANId, xInHand, true);
    }
    const Value sIfname = wanDeviceName(xStack, sUCISection);
    if (!xStack.bMACVLAN)
        return sIfname;

    const UciSection xDevice(macvlanSectionName(xStack, sUCISection));
    const auto sMacaddr = nextMacaddr(sIfname);
    if (!sMacaddr)
        SL_LOG(ERROR, "Fetching Next MacAddress Failed !!!! will use random Macaddress");
    if (bL1LinkEnabled) {
        xDevice.create("device");
        xDevice.set("type", "macvlan");
        xDevice.set("name", sIfname);
        xDevice.set("ifname", xStack.carrier());
        xDevice.set("macaddr", sMacaddr.value_or(""));
    }
    xDevice.setSteering();
    xDevice.commit();
    return sIfname;
}

bool deleteWanDevices(const DeviceStack& xStack, Str sUCISection, const InHand& xInHand)
{
    sl_deleteWANIface(xStack, sUCISection);
    return xStack.bVLAN && !isVlanInUse(xStack, xInHand) &&
           deleteSection(vlanSectionName(xStack.sBaseIface, xStack.nVLANId)) == 0;
}

void announceWanVlanGone(const DeviceStack& xStack)
{
    sl_handleVLANAddRemEvent(xStack.sBaseIface, xStack.nVLANId, {}, false);
    sl_sendZRTNotification(vlanIfname(xStack.sBaseIface, xStack.nVLANId), xStack.sBaseIface, true, OBJ_DEL);
}

int sl_addRemVLANInterface(Str sBaseIface, int nVLANId, VlanChange xChange, const InHand& xInHand)
{
    const UciWatch xUci;
    if (xChange.bAdd)
        addVlanSection(sBaseIface, nVLANId, xChange.bWriteUCI);
    else
        UciSection(vlanSectionName(sBaseIface, nVLANId)).remove();
    commitSections();
    if (xUci.failed())
        return -1;

    sl_handleVLANAddRemEvent(sBaseIface, nVLANId, xInHand, xChange.bAdd);
    if (!xChange.bSkipZRT)
        sl_sendZRTNotification(vlanIfname(sBaseIface, nVLANId), sBaseIface, false,
                               xChange.bAdd ? OBJ_ADD : OBJ_DEL);
    return 0;
}

int sl_handleVLANAddRemEvent(Str sBaseIface, int nVLANId, const InHand& xInHand, bool bAdd)
{
    Value sType;
    Value sMode;
    sl_getIfaceModeType(sBaseIface, xInHand, sType, sMode);
    SL_LOG(DEBUG, "Conn Name:|%s| Base Interface Name:|%s| VLAN Id:|%d| Connection Type:|%s| Mode:|%s|",
           vlanIfname(sBaseIface, nVLANId).c_str(), sBaseIface.c_str(), nVLANId, sType.c_str(),
           sMode.c_str());
    sl_sendVLANAddRemNotification(nVLANId, bAdd, sBaseIface, sType, sMode);
    return 0;
}
