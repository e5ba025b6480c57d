#include "notify/object_chains.h"

#include "common/alias.h"
#include "common/commands.h"
#include "common/hardware.h"
#include "common/lower_layers.h"
#include "common/path.h"
#include "modify/vlans.h"
#include "modify/wan.h"

namespace {

ReplyObject addLayer(Reply& xReply, Str sTable, ParamId xEnable, ParamId xAlias, Str sAlias)
{
    return xReply.append(sTable, OBJ_ADD, {.eOid = xEnable.eObject})
        .setWithId(xEnable, "true")
        .setWithId(xAlias, sAlias);
}

int findAtmLine(const InHand& xInHand, Value& sLine)
{
    const NwHardware xHardware(xInHand);
    if (!xHardware)
        return -1;
    const int nCount = xHardware.number(kWanSide.xGroupCount);
    SL_LOG(DEBUG, "WAN Group NumberOfEntries: %d\n", nCount);
    if (!isUsableCount(nCount)) {
        SL_LOG(ERROR, "Improper value of WAN Group NumberOfEntries [%d]\n", nCount);
        return -1;
    }
    for (Object xGroup : kWanSide.groups(xHardware)) {
        SL_LOG(DEBUG, "WAN Mode:|%s|\n", xGroup[dm::WanGroup::Mode].c_str());
        if (xGroup[dm::WanGroup::Mode] == "ATM")
            sLine = xGroup[dm::WanGroup::L1ObjectName];
    }
    SL_LOG(DEBUG, "ATM Link Mapping LowerLayer:%s\n", sLine.c_str());
    return 0;
}

// The stored link on the detected circuit, or else a new one.
int provideAtmLink(Reply& xReply, const InHand& xInHand, const ConnCfg& xConnCfg, const Aliases& xAliases,
                   Value& sLink)
{
    const Value sCircuit = Value::format("%s/%s", xConnCfg.sVPI.c_str(), xConnCfg.sVCI.c_str());
    const DbList xAtm = readSubtree("Device.ATM.");
    if (!xAtm)
        return -1;
    sLink = xAtm.all(Oid::AtmLink, xAtm.number(dm::Atm::LinkNumberOfEntries))
                .findLast(dm::AtmLink::DestinationAddress, sCircuit)
                .path();
    if (!sLink.empty()) {
        SL_LOG(DEBUG, "ATM Object for (%s) already exists\n", sCircuit.c_str());
        return 0;
    }

    Value sLine;
    if (findAtmLine(xInHand, sLine) != 0)
        return -1;
    addLayer(xReply, "Device.ATM.Link.", dm::AtmLink::Enable, dm::AtmLink::Alias, xAliases.of("ATMLink"))
        .setWithId(dm::AtmLink::LowerLayers, sLine)
        .setWithId(dm::AtmLink::DestinationAddress, sCircuit)
        .setWithId(dm::AtmLink::LinkType, "EoA")
        .setWithId(dm::AtmLink::Encapsulation, xConnCfg.sEncaps);
    sLink = xAliases.pathIn("Device.ATM.Link.", "ATMLink");
    return 0;
}

// From the Ethernet link up; sBelow is always the path of the layer added last.
void addUpperLayers(Reply& xReply, const ConnCfg& xConnCfg, const Aliases& xAliases, Value sBelow)
{
    addLayer(xReply, "Device.Ethernet.Link.", dm::EthLink::Enable, dm::EthLink::Alias, xAliases.ethLink())
        .setWithId(dm::EthLink::LowerLayers, sBelow);
    sBelow = xAliases.ethLinkPath();

    if (xConnCfg.bVLAN) {
        addLayer(xReply, "Device.Ethernet.VLANTermination.", dm::Vlan::Enable, dm::Vlan::Alias,
                 xAliases.of("EthernetVLANTermination"))
            .setWithId(dm::Vlan::VLANID, xConnCfg.sVLANId)
            .setWithId(dm::Vlan::LowerLayers, sBelow);
        sBelow = xAliases.pathIn("Device.Ethernet.VLANTermination.", "EthernetVLANTermination");
    }
    if (xConnCfg.sAddrType == "PPPoE") {
        addLayer(xReply, "Device.PPP.Interface.", dm::PppInterface::Enable, dm::PppInterface::Alias,
                 xAliases.of("PPPInterface"))
            .setWithId(dm::PppInterface::LowerLayers, sBelow)
            .setWithId(dm::PppInterface::Username, xConnCfg.sPPPUserName)
            .setWithId(dm::PppInterface::Password, xConnCfg.sPPPPassword);
        sBelow = xAliases.pathIn("Device.PPP.Interface.", "PPPInterface");
    }

    const ReplyObject xInterface = addLayer(xReply, "Device.IP.Interface.", dm::IpInterface::Enable,
                                            dm::IpInterface::Alias, xAliases.ipInterface());
    if (xConnCfg.bDefaultRoute)
        xInterface.setWithId(dm::IpInterface::X_KORVEN_COM_DefaultGateway, "true");
    xInterface.setWithId(dm::IpInterface::LowerLayers, sBelow);

    if (xConnCfg.sAddrType == kAddrTypeDhcp) {
        addLayer(xReply, "Device.DHCPv4.Client.", dm::Dhcpv4Client::Enable, dm::Dhcpv4Client::Alias,
                 xAliases.of("DHCPv4Client"))
            .setWithId(dm::Dhcpv4Client::Interface, xAliases.ipInterfacePath());
    }
}

// An AutoWAN connection is known by its section's prefix in its name.
int findAutoWan(Str sConnMode, Path& sWANObjName, Value& sLowerLayer)
{
    const DbList xInterfaces = search("Device.IP.Interface.", dm::IpInterface::Name);
    for (Object xInterface : xInterfaces) {
        SL_LOG(DEBUG, "WAN Connection Name:%s\n", xInterface[dm::IpInterface::Name].c_str());
        if (!xInterface[dm::IpInterface::Name].contains("awn"))
            continue;
        if (readValue(xInterface.name(), dm::IpInterface::LowerLayers, sLowerLayer) != 0)
            return -1;
        SL_LOG(DEBUG, "sLowerLayer:%s\n", sLowerLayer.c_str());
        const Value sL1Object = sl_getL1Object(sLowerLayer);
        SL_LOG(DEBUG, "L1Mapping ObjName:%s\n", sL1Object.c_str());
        const Value sConnectionType = sl_getConnectionType(sL1Object);
        SL_LOG(DEBUG, "sConnectionType:%s xConnCfg->sConnMode:%s\n", sConnectionType.c_str(),
               sConnMode.c_str());
        if (sConnectionType == sConnMode) {
            sWANObjName = xInterface.path();
            break;
        }
    }
    return xInterfaces ? 0 : -1;
}

// From the IP interface down to the Ethernet link. An ATM link stays, for the next detection to use.
void sl_createDelObjList(Objects xList, Str sWANObjName, Value sBelow)
{
    Reply xChain(xList);
    xChain.append(sWANObjName, OBJ_DEL, {.eOid = Oid::IpInterface});
    SL_LOG(DEBUG, "Device.IP.Interface. Object LowerLayer:%s\n", sBelow.c_str());
    if (isPppInterface(sBelow)) {
        xChain.append(sBelow, OBJ_DEL, {.eOid = Oid::PppInterface});
        sBelow = search(sBelow, dm::PppInterface::LowerLayers).value(dm::PppInterface::LowerLayers);
        SL_LOG(DEBUG, "Device.PPP.Interface. Object LowerLayer:%s\n", sBelow.c_str());
    }
    if (isBelow(sBelow, "Device.Ethernet.VLANTermination")) {
        xChain.append(sBelow, OBJ_DEL, {.eOid = Oid::Vlan});
        sBelow = readSubtree(sBelow).value(dm::Vlan::LowerLayers);
        SL_LOG(DEBUG, "Ethernet.VLANTermination Object LowerLayer:%s\n", sBelow.c_str());
    }
    xChain.append(sBelow, OBJ_DEL, {.eOid = Oid::EthLink});
}

} // namespace

int sl_addWAN(xSlRequest& xRequest, const InHand& xInHand, const ConnCfg& xConnCfg, bool bAutoWAN,
              int nWANIndex)
{
    SL_LOG(DEBUG, "Creating new WAN ...\n");
    const Aliases xAliases;
    Reply xChain(xRequest.pxObjList);
    Value sL1Object;
    if (xConnCfg.sConnMode == "ETH")
        sL1Object = "Device.Ethernet.Interface.5.";
    else if (xConnCfg.sConnMode == "PTM")
        sL1Object = "Device.PTM.Link.1.";
    else if (xConnCfg.sConnMode == "ATM" &&
             provideAtmLink(xChain, xInHand, xConnCfg, xAliases, sL1Object) != 0)
        return -1;

    addUpperLayers(xChain, xConnCfg, xAliases, sL1Object);
    if (xChain.failed())
        return -1;
    return sl_WANAdd(xRequest, xInHand, {.bOwnSL = true, .bAutoWANAdd = bAutoWAN, .nWANIndex = nWANIndex},
                     xAliases.ipInterfacePath());
}

int sl_delWAN(const ConnCfg& xConnCfg, xSlRequest& xRequest, bool& bDeleted, Str sKeptVlan)
{
    Path sWANObjName;
    Value sLowerLayer;
    if (findAutoWan(xConnCfg.sConnMode, sWANObjName, sLowerLayer) != 0)
        return -1;
    if (sWANObjName.empty())
        return 0;
    SL_LOG(DEBUG, "sWANObjName:%s\n", sWANObjName.c_str());
    if (!newReplyList(xRequest))
        return -1;
    sl_createDelObjList(xRequest.pxObjList, sWANObjName, sLowerLayer);

    const Objects xDeletion = xRequest.pxObjList;
    const int nRet = sl_WANDel(xRequest, xDeletion.first(Oid::IpInterface), true);
    if (const Object xVlan = xDeletion.first(Oid::Vlan)) {
        sl_VLANDel(xRequest, xVlan, sKeptVlan);
        sl_reloadNetwork();
    }
    bDeleted = true;
    return nRet;
}
