#include "modify/bridges.h"

#include "common/bridge_lookup.h"
#include "common/commands.h"
#include "common/connection_objects.h"
#include "common/error_object.h"
#include "common/hardware.h"
#include "common/lower_layers.h"
#include "common/name_list.h"
#include "common/related_objects.h"
#include "common/results.h"
#include "common/uci_section.h"
#include "common/upper_layers.h"
#include "common/wan_lookup.h"
#include "connection/announcements.h"
#include "connection/bridge_ports.h"
#include "connection/stored_stack.h"
#include "connection/uci_writers.h"
#include "modify/lan_objects.h"

namespace {

constexpr const char* kEthLinks = "Device.Ethernet.Link.";

struct Bridge {
    Path sObjName;
    int nInstance = -1;
    Value sIfname;
    // Separated by commas.
    Value sMembers;

    Path portTable() const { return childPath(sObjName, "Port."); }
};

// False for a path without an instance number. The name is the one that the number stands for.
bool takeBridge(Objects xObjects, Bridge& xBridge, Caller xCaller = {})
{
    xBridge.sObjName = sl_getObjName(xObjects, Oid::Bridge);
    SL_LOG_FOR(xCaller, DEBUG, "Bridge Object Name:%s\n", xBridge.sObjName.c_str());
    xBridge.nInstance = instanceNumber(xBridge.sObjName, kBridgeTable);
    if (xBridge.nInstance < 0) {
        SL_LOG_FOR(xCaller, ERROR, "Object instance not found in Bridge Object Name [%s]\n",
                   xBridge.sObjName.c_str());
        return false;
    }
    xBridge.sIfname = Value::format("br-lan%d", xBridge.nInstance);
    xBridge.sMembers = xObjects.first(Oid::Bridge)[dm::Bridge::X_KORVEN_COM_BridgeMembers];
    return true;
}

void traceBridge(const Bridge& xBridge, Str sSection, Caller xCaller = {})
{
    SL_LOG_FOR(xCaller, DEBUG, "Bridge UCI Section Name:%s Interface Name:%s\n", sSection.c_str(),
               xBridge.sIfname.c_str());
    SL_LOG_FOR(xCaller, DEBUG, "sBridgeMembers:%s sBridgeIfnames:%s\n", xBridge.sMembers.c_str(),
               withBlanks(xBridge.sMembers).c_str());
}

ReplyObject addOwnPort(Reply& xReply, const Bridge& xBridge)
{
    return xReply.add(xBridge.portTable()).set("Name", xBridge.sIfname).set("Enable", "true");
}

// The address is the one that the section gets, so that start-up writes the section as the add did.
// xOwn shows what the form sent on the bridge.
void addUpperObjects(Reply& xReply, Objects xOwn, const Bridge& xBridge, const IfaceCfg::Static& xAddress)
{
    const Aliases xAliases;
    const Object xLink = xOwn.first(Oid::EthLink);
    const Object xInterface = xOwn.first(Oid::IpInterface);
    const Path sInterface = xInterface ? xInterface.path() : Path(xAliases.ipInterfacePath());
    answerOwn(xReply, xLink, kEthLinks, xAliases.ethLink())
        .set("Enable", "true")
        .set("Name", xBridge.sIfname)
        .set("LowerLayers", xBridge.sObjName);
    answerOwn(xReply, xInterface, "Device.IP.Interface.", xAliases.ipInterface())
        .set("Enable", "true")
        .set("Name", xBridge.sIfname)
        .set("Status", "Down")
        .set("LowerLayers", xLink ? xLink.path() : Path(xAliases.ethLinkPath()))
        .set("X_KORVEN_COM_DefaultGateway", "false")
        .set("X_KORVEN_COM_UpStream", "bridge");
    // Without an interface of its own, the bridge took its values from an address that lies on none.
    answerAddress(xReply, xInterface ? xOwn.first(Oid::Ipv4Address) : Object(), sInterface, xBridge.sIfname,
                  xAddress.sIpaddr, xAddress.sNetmask);
    addOwnRoute(xReply, sInterface).setBookkeeping("GatewayIPAddress");
}

bool carriesBridgedWan(Object xLink)
{
    if (isBridgePort(xLink[dm::EthLink::LowerLayers]))
        return true;
    const Path sAddress = firstAddressOf(sl_getMapObjFromEthLink(xLink.name()));
    return !sAddress.empty() &&
           readSubtree(sAddress).value(dm::Ipv4Address::AddressingType) == kAddrTypeBridged;
}

// The Ethernet link of the bridged WAN with this name, be it in a bridge or not.
Object findWanLink(Objects xLinks, Str sMember)
{
    for (Object xLink : xLinks.all(Oid::EthLink)) {
        if (xLink[dm::EthLink::Name] == sMember && carriesBridgedWan(xLink))
            return xLink;
    }
    return Object();
}

// A bridged WAN's link lies on its port, not beside it, and has to follow it to the new one.
// sL1Object is what that port is to lie on.
int moveWanToPort(Objects xObjects, const Bridge& xBridge, Object xLink, Str sAlias, Value& sL1Object)
{
    const Str sMember = xLink[dm::EthLink::Name];
    const Str sOldPort = xLink[dm::EthLink::LowerLayers];
    SL_LOG(DEBUG, "Handling Bridged WAN(%s) in Bridge Modify [LowerLayers:%s]\n", sMember.c_str(),
           sOldPort.c_str());
    sL1Object = sl_getL1Object(xLink.name());
    if (sL1Object.empty())
        sl_getL1ObjNameFromConnIfName(sMember, true, sL1Object);

    if (!isBridgePort(sOldPort)) {
        if (takeWanIntoUse(sl_getMapObjFromEthLink(xLink.name()), sl_getUCISection(sMember, true).sUCISection,
                           false) != 0)
            return -1;
    } else if (!isBelow(sOldPort, xBridge.sObjName) &&
               removeBridgePort({.xReply = xObjects}, sOldPort) != 0) {
        return -1;
    }

    const Path sNewPort = childPath(xBridge.portTable(), sAlias);
    SL_LOG(DEBUG, "Eth Link ObjName:|%s|\n", xLink.path().c_str());
    SL_LOG(DEBUG, "Ethernet Link LowerLayer for %s(%s):|%s|\n", sMember.c_str(), xLink.path().c_str(),
           sNewPort.c_str());
    Reply xReply(xObjects);
    xReply.modify(xLink.path()).set("LowerLayers", sNewPort);
    return xReply.result();
}

// A port lies on whatever the Ethernet link with the member's name lies on.
// It has an alias when it replaces an old one, or when a link has to name it.
int addMemberPort(Objects xObjects, const Bridge& xBridge, Str sMember, Objects xLinks, bool bRenewed)
{
    SL_LOG(DEBUG, "Adding Bridge Port Object for %s\n", sMember.c_str());
    const Object xWanLink = findWanLink(xLinks, sMember);
    const Object xLink = xWanLink ? xWanLink : xLinks.find(dm::EthLink::Name, sMember);
    Value sLowerLayers = xLink[dm::EthLink::LowerLayers];
    SL_LOG(DEBUG, "Ethernet Link Name:|%s| Bridge Port Name:|%s| Ethernet Link ObjName:|%s|\n",
           xLink[dm::EthLink::Name].c_str(), sMember.c_str(), xLink.name().c_str());
    SL_LOG(DEBUG, "Ethernet Link LowerLayers:|%s| Ethernet Link ObjName:|%s|\n", sLowerLayers.c_str(),
           xLink.name().c_str());

    const Value sAlias = bRenewed || xWanLink ? Aliases().of("BridgePort") : Value();
    if (xWanLink && moveWanToPort(xObjects, xBridge, xWanLink, sAlias, sLowerLayers) != 0)
        return -1;
    SL_LOG(DEBUG, "Bridge Port:%s sBridgePortLowerLayers:|%s|\n", sMember.c_str(), sLowerLayers.c_str());

    Reply xReply(xObjects);
    const ReplyObject xPort = xReply.add(xBridge.portTable()).set("Name", sMember);
    if (!sAlias.empty())
        xPort.set("Alias", sAlias);
    xPort.set("Enable", "true").set("LowerLayers", sLowerLayers);
    return xReply.result();
}

int addMemberPorts(Objects xObjects, const Bridge& xBridge, bool bRenewed)
{
    const UciWatch xUci;
    const DbList xLinks = readSubtree(kEthLinks);
    if (!xLinks.isRead())
        return -1;
    for (Str sMember : Tokens(xBridge.sMembers, ",")) {
        if (addMemberPort(xObjects, xBridge, sMember, xLinks, bRenewed) != 0 || xUci.failed())
            return -1;
    }
    return 0;
}

int renewPorts(Objects xObjects, const Bridge& xBridge, Objects xStored)
{
    Reply xReply(xObjects);
    int nPort = 0;
    for (Object xPort : xStored.all(Oid::BridgePort, xStored.number(dm::Bridge::PortNumberOfEntries))) {
        ++nPort;
        SL_LOG(DEBUG, "Removing Old Bridge Port-%d Object Name:|%s|\n", nPort, xPort.path().c_str());
        xReply.remove(xPort.path());
    }

    const ReplyObject xOwnPort = addOwnPort(xReply, xBridge);
    if (const Value sManagement = xStored.value(dm::BridgePort::ManagementPort); isTrue(sManagement))
        xOwnPort.set("ManagementPort", sManagement);

    if (xReply.failed() || takeLinksOffBridge({.xReply = xObjects}, xBridge.sObjName, xBridge.sMembers) != 0)
        return -1;
    return addMemberPorts(xObjects, xBridge, true);
}

bool hasLanPort(Str sMembers)
{
    for (Str sMember : Tokens(sMembers, ",")) {
        if (sl_isLANPort(sMember) == 0)
            return true;
    }
    return false;
}

int removeUpperObjects(Reply& xReply, const Bridge& xBridge)
{
    const Path sLink = sl_findUpperLayerMapping(xBridge.sObjName, Oid::EthLink);
    if (sLink.empty()) {
        SL_LOG(DEBUG, "Upper Layer Ethernet Link Object not found for %s\n", xBridge.sObjName.c_str());
        return 0;
    }
    SL_LOG(DEBUG, "Upper Layer Ethernet Link Object for %s:%s\n", xBridge.sObjName.c_str(), sLink.c_str());
    xReply.remove(sLink);

    const Path sInterface = sl_findUpperLayerMapping(sLink, Oid::IpInterface);
    if (sInterface.empty())
        SL_LOG(DEBUG, "Upper Layer Ethernet Link Object not found for %s\n", sLink.c_str());
    else
        SL_LOG(DEBUG, "Upper Layer IP Object for %s:%s\n", sLink.c_str(), sInterface.c_str());
    xReply.remove(sInterface);
    return removeRelatedObjects(sInterface, xReply);
}

// What the add refuses: a path without a number, or an address that is not sound.
int prepareAdd(Objects xObjects, Bridge& xBridge, IfaceCfg& xIfaceCfg, Caller xCaller = {})
{
    if (!takeBridge(xObjects, xBridge, xCaller))
        return -1;
    traceBridge(xBridge, bridgeSectionName(xBridge.sIfname), xCaller);
    if (sl_getConfigStatic(xObjects.first(Oid::Ipv4Address), xIfaceCfg) != 0) {
        SL_LOG_FOR(xCaller, ERROR, "Invalid IPv4 IP Address/SubnetMask\n");
        return -1;
    }
    return 0;
}

// What a change refuses: the primary bridge without a LAN port. xStored is the bridge as the database has it.
int prepareChange(xSlRequest& xRequest, Objects xObjects, Bridge& xBridge, DbList& xStored,
                  ConnectionEntry& xEntry, Caller xCaller = {})
{
    if (!takeBridge(xObjects, xBridge, xCaller))
        return -1;
    xStored = readSubtree(xBridge.sObjName, xCaller);
    if (!xStored)
        return -1;
    xBridge.sIfname = xStored.value(dm::Bridge::X_KORVEN_COM_Name);
    if (!xObjects.first(Oid::Bridge).find(dm::Bridge::X_KORVEN_COM_BridgeMembers))
        xBridge.sMembers = xStored.value(dm::Bridge::X_KORVEN_COM_BridgeMembers);
    xEntry = sl_getUCISection(xBridge.sIfname, false);
    traceBridge(xBridge, xEntry.sUCISection, xCaller);

    if (xBridge.sIfname == kLanIfname && !hasLanPort(xBridge.sMembers)) {
        SL_LOG_FOR(xCaller, DEBUG, "Bridge(%s) should have atleast one lan port\n", xBridge.sIfname.c_str());
        return sl_WANPrepareErrorObj(xRequest, xBridge.sObjName, {kRefusedNoLanPort});
    }
    return 0;
}

// What a delete refuses: the primary bridge.
int prepareDeletion(xSlRequest& xRequest, Objects xObjects, Bridge& xBridge, Caller xCaller = {})
{
    if (!takeBridge(xObjects, xBridge, xCaller))
        return -1;
    if (xBridge.nInstance == 1) {
        SL_LOG_FOR(xCaller, ERROR, "Deletion of Primary LAN Bridge (br-lan) is not Allowed\n");
        return sl_WANPrepareErrorObj(xRequest, xBridge.sObjName, {kRefusedPrimaryBridge});
    }
    return 0;
}

} // namespace

int sl_BridgeAdd(xSlRequest& xRequest, Object xAdded)
{
    const ConnectionObjects xOwn(xRequest.pxObjList, xAdded);
    const Objects xObjects = xOwn.view();
    Bridge xBridge;
    IfaceCfg xIfaceCfg;
    if (prepareAdd(xObjects, xBridge, xIfaceCfg) != 0)
        return -1;
    const Str sSection = bridgeSectionName(xBridge.sIfname);
    xIfaceCfg.sIfname = withBlanks(xBridge.sMembers);
    xIfaceCfg.setBridgeOptions(sSection);

    Reply xReply(xObjects);
    xReply.turnAddsIntoChanges();
    addUpperObjects(xReply, xObjects, xBridge, xIfaceCfg.xStatic);
    xReply.setOnEach(Oid::Bridge, "X_KORVEN_COM_Name", xBridge.sIfname);
    xReply.setOnEach(Oid::Bridge, "Enable", "true");
    addOwnPort(xReply, xBridge);
    if (xReply.failed() || addMemberPorts(xObjects.whole(), xBridge, false) != 0)
        return -1;
    addConnectionEntry(xReply, false, xBridge.sIfname, sSection, xBridge.sMembers);
    if (xReply.failed() || sl_setConfigStatic(sSection, xIfaceCfg, true) != 0)
        return -1;

    sl_sendBridgeModNotification(xBridge.sIfname, {}, xBridge.sMembers, false, OBJ_ADD);
    sl_reloadNetwork();
    return 0;
}

int sl_BridgeMod(xSlRequest& xRequest, Object xChanged)
{
    const ConnectionObjects xOwn(xRequest.pxObjList, xChanged);
    Bridge xBridge;
    DbList xStored;
    ConnectionEntry xEntry;
    if (const int nRet = prepareChange(xRequest, xOwn.view(), xBridge, xStored, xEntry); nRet != 0)
        return nRet;
    const Value sOldMembers = xStored.value(dm::Bridge::X_KORVEN_COM_BridgeMembers);

    const Objects xObjects = xRequest.pxObjList;
    if (renewPorts(xObjects, xBridge, xStored) != 0)
        return -1;
    Reply xReply(xObjects);
    xReply.modify(xEntry.sConnObjName).set("BaseInterfaceName", xBridge.sMembers);
    if (xReply.failed())
        return -1;

    const UciWatch xUci;
    writeBridgeMembers(xEntry.sUCISection, xBridge.sMembers);
    if (xUci.failed())
        return -1;

    sl_sendBridgeModNotification(xBridge.sIfname, sOldMembers, xBridge.sMembers,
                                 xBridge.sIfname == kLanIfname, OBJ_MODIFY);
    sl_reloadNetwork();
    return isSectionName(xEntry.sUCISection)
               ? runCommand(Path::format("/sbin/ifup %s", xEntry.sUCISection.c_str()))
               : -1;
}

int sl_BridgeDel(xSlRequest& xRequest, Object xDeleted)
{
    const ConnectionObjects xOwn(xRequest.pxObjList, xDeleted);
    Bridge xBridge;
    if (const int nRet = prepareDeletion(xRequest, xOwn.view(), xBridge); nRet != 0)
        return nRet;

    const ConnectionEntry xEntry = sl_getUCISection(xBridge.sIfname, false);
    SL_LOG(DEBUG, "sUCISection:%s sConnObjName:%s\n", xEntry.sUCISection.c_str(),
           xEntry.sConnObjName.c_str());
    const UciWatch xUci;
    deleteSection(xEntry.sUCISection);
    if (xUci.failed())
        return -1;
    sl_sendBridgeModNotification(xBridge.sIfname, {}, sl_getBridgeMembers(xBridge.sIfname), false, OBJ_DEL);
    sl_reloadNetwork();

    Reply xReply(xRequest.pxObjList);
    if (takeLinksOffBridge({.xReply = xRequest.pxObjList}, xBridge.sObjName) != 0 ||
        removeUpperObjects(xReply, xBridge) != 0)
        return -1;
    xReply.remove(xEntry.sConnObjName);
    return xReply.result();
}

int checkBridge(xSlRequest& xRequest, Object xBridgeObj)
{
    const ConnectionObjects xOwn(xRequest.pxObjList, xBridgeObj);
    Bridge xBridge;
    // It logs in the name of the handler whose check it is.
    if (xBridgeObj.has(OBJ_ADD)) {
        IfaceCfg xIfaceCfg;
        return prepareAdd(xOwn.view(), xBridge, xIfaceCfg, {"sl_BridgeAdd"});
    }
    if (xBridgeObj.has(OBJ_DEL))
        return prepareDeletion(xRequest, xOwn.view(), xBridge, {"sl_BridgeDel"});
    DbList xStored;
    ConnectionEntry xEntry;
    return prepareChange(xRequest, xOwn.view(), xBridge, xStored, xEntry, {"sl_BridgeMod"});
}
