#include "notify/object_chains.h"

#include "common/alias.h"
#include "common/hardware.h"
#include "common/name_list.h"
#include "common/path.h"
#include "common/related_objects.h"
#include "connection/uci_writers.h"

namespace {

constexpr const char* kFactoryAddress = "192.168.1.1";
constexpr const char* kFactoryMask = "255.255.255.0";

// Separated by commas.
struct Members {
    Value sL1Objects;
    Value sEnabledIfnames;
};

ReplyObject addPort(Reply& xReply, const Aliases& xAliases)
{
    return xReply.append("Device.Bridging.Bridge.1.Port.", OBJ_ADD, {.eOid = Oid::BridgePort})
        .setWithId(dm::BridgePort::Enable, "true")
        .setWithId(dm::BridgePort::Alias, xAliases.of("BridgePort"));
}

Members addMemberPorts(Reply& xReply, const InHand& xInHand, Caller xCaller = {})
{
    Members xMembers;
    for (Object xGroup : kLanSide.checkedGroups(xInHand.xGroups, xCaller)) {
        const Str sL1Object = xGroup[dm::LanGroup::L1ObjectName];
        const Str sIfname = xGroup[dm::LanGroup::InterfaceName];
        const Str sEnable = xGroup[dm::LanGroup::Enable];
        SL_LOG_FOR(xCaller, DEBUG, "LAN Object:[%s] Interface Name:[%s] Enable:[%s]\n", sL1Object.c_str(),
                   sIfname.c_str(), sEnable.c_str());
        // An alias is unique in its table, so each port draws a number of its own.
        addPort(xReply, Aliases())
            .setWithId(dm::BridgePort::LowerLayers, sL1Object)
            .setWithId(dm::BridgePort::Name, sIfname);

        appendName(xMembers.sL1Objects, sL1Object, ",");
        if (isTrue(sEnable))
            appendName(xMembers.sEnabledIfnames, sIfname, ",");
        else
            SL_LOG_FOR(xCaller, INFO, "L1 Object %s is disabled\n", sL1Object.c_str());
    }
    return xMembers;
}

void addUpperObjects(Reply& xReply, const Aliases& xAliases, const Members& xMembers)
{
    xReply.append("Device.Ethernet.Link.", OBJ_ADD, {.eOid = Oid::EthLink})
        .setWithId(dm::EthLink::Enable, "true")
        .setWithId(dm::EthLink::Alias, xAliases.ethLink())
        .setWithId(dm::EthLink::LowerLayers, xMembers.sL1Objects);
    xReply.append("Device.IP.Interface.", OBJ_ADD, {.eOid = Oid::IpInterface})
        .setWithId(dm::IpInterface::Enable, "true")
        .setWithId(dm::IpInterface::Alias, xAliases.ipInterface())
        .setWithId(dm::IpInterface::Name, kLanIfname)
        .setWithId(dm::IpInterface::LowerLayers, xAliases.ethLinkPath())
        .setWithId(dm::IpInterface::X_KORVEN_COM_DefaultGateway, "false")
        .setWithId(dm::IpInterface::X_KORVEN_COM_UpStream, "false");
    xReply.append(childPath(xAliases.ipInterfacePath(), "IPv4Address."), OBJ_ADD, {.eOid = Oid::Ipv4Address})
        .setWithId(dm::Ipv4Address::Enable, "true")
        .setWithId(dm::Ipv4Address::Alias, xAliases.of("IPInterfaceIPv4Address"))
        .setWithId(dm::Ipv4Address::IPAddress, kFactoryAddress)
        .setWithId(dm::Ipv4Address::SubnetMask, kFactoryMask)
        .setWithId(dm::Ipv4Address::AddressingType, kAddrTypeStatic)
        .setWithId(dm::Ipv4Address::X_KORVEN_COM_Description, "BR-LAN, Proto: Static");
    xReply.append(kForwardingTable, OBJ_ADD, {.eOid = Oid::Ipv4Forwarding})
        .setWithId(dm::Ipv4Forwarding::Enable, "true")
        .setWithId(dm::Ipv4Forwarding::StaticRoute, "false")
        .setWithId(dm::Ipv4Forwarding::Interface, xAliases.ipInterfacePath());
    xReply.append(kLanSide.psConnectionTable, OBJ_ADD, {.eOid = Oid::LanConnection})
        .setWithId(dm::LanConnection::ConnectionName, kLanIfname)
        .setWithId(dm::LanConnection::UciSection, kLanSection)
        .setWithId(dm::LanConnection::BaseInterfaceName, xMembers.sEnabledIfnames);
}

} // namespace

int sl_addLAN(xSlRequest& xRequest, const InHand& xInHand, const ConnCfg& xConnCfg)
{
    SL_LOG(DEBUG, "Creating new LAN ...\n");
    const Aliases xAliases;
    if (xConnCfg.sConnMode != "ETH") {
        SL_LOG(ERROR, "ConnMode is [%s], Only ETH-LAN is supported\n", xConnCfg.sConnMode.c_str());
        return 0;
    }
    Reply xReply(xRequest.pxObjList);
    addPort(xReply, xAliases).setWithId(dm::BridgePort::Name, kLanIfname);
    const int nCount = xInHand.xGroups.number(kLanSide.xGroupCount);
    SL_LOG(DEBUG, "LAN Group Count:%d\n", nCount);
    const Members xMembers = addMemberPorts(xReply, xInHand);

    IfaceCfg xIfaceCfg;
    xIfaceCfg.sIfname = withBlanks(xMembers.sEnabledIfnames);
    SL_LOG(DEBUG, "sEthLinkLowerLayres:|%s| sLANIfnames:|%s| sBaseInterfaceName:|%s|\n",
           xMembers.sL1Objects.c_str(), xIfaceCfg.sIfname.c_str(), xMembers.sEnabledIfnames.c_str());
    addUpperObjects(xReply, xAliases, xMembers);

    xIfaceCfg.setBridgeOptions(kLanSection);
    xIfaceCfg.xStatic.sIpaddr = kFactoryAddress;
    xIfaceCfg.xStatic.sNetmask = kFactoryMask;
    sl_setConfigStatic(kLanSection, xIfaceCfg, true);
    return isUsableCount(nCount) ? xReply.result() : -1;
}
