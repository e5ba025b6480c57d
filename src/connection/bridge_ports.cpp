#include "connection/bridge_ports.h"

#include "common/bridge_lookup.h"
#include "common/commands.h"
#include "common/lower_layers.h"
#include "common/name_list.h"
#include "common/path.h"
#include "common/reply.h"
#include "common/stored_config.h"
#include "common/uci_section.h"
#include "common/upper_layers.h"

namespace {

// An empty name takes the member out. The other members stay as they are in each list: the section lacks
// those whose hardware is off.
int replaceMember(const InHand& xInHand, Str sPortObjName, Str sNewName)
{
    const DbList xStored = readSubtree(bridgeOfPort(sPortObjName));
    if (!xStored.isRead())
        return -1;
    const Value sOldName = xStored.all(Oid::BridgePort).at(sPortObjName)[dm::BridgePort::Name];
    sl_updateConfig(xInHand.xReply, xStored);
    const Object xBridge = xStored.first(Oid::Bridge);

    const UciSection xSection(bridgeSectionName(xBridge[dm::Bridge::X_KORVEN_COM_Name]));
    if (const Value sIfnames = xSection.get("ifname"); hasName(sIfnames, sOldName))
        writeBridgeMembers(xSection.name(), withNameReplaced(sIfnames, sOldName, sNewName, " "));

    constexpr ParamId kMembers = dm::Bridge::X_KORVEN_COM_BridgeMembers;
    Reply xReply(xInHand.xReply);
    xReply.modify(xBridge.path())
        .setWithId(kMembers, withNameReplaced(xBridge[kMembers], sOldName, sNewName, ","));
    if (sNewName.empty())
        xReply.remove(sPortObjName);
    else
        xReply.modify(sPortObjName).setWithId(dm::BridgePort::Name, sNewName);
    return xReply.result();
}

} // namespace

void writeBridgeMembers(Str sBridgeSection, Str sMembers)
{
    const UciSection xSection(sBridgeSection);
    if (namesIn(sMembers)[0].empty())
        xSection.unset("ifname");
    else
        xSection.set("ifname", withBlanks(sMembers));
    xSection.commit();
}

int renameBridgePort(const InHand& xInHand, Str sPortObjName, Str sNewName)
{
    return replaceMember(xInHand, sPortObjName, sNewName);
}

int removeBridgePort(const InHand& xInHand, Str sPortObjName)
{
    return replaceMember(xInHand, sPortObjName, {});
}

int takeLinkOffPort(const InHand& xInHand, Str sLinkObjName)
{
    Reply xReply(xInHand.xReply);
    if (xReply.removes(sLinkObjName))
        return 0;
    xReply.modify(sLinkObjName).set("LowerLayers", sl_getL1Object(sLinkObjName));
    return xReply.result();
}

int takeLinksOffBridge(const InHand& xInHand, Str sBridgeObjName, Str sKeptMembers)
{
    const DbList xLinks = search(kEthLinkLayer.psTable, dm::EthLink::Name, dm::EthLink::LowerLayers);
    if (!xLinks.isRead())
        return -1;
    for (Object xLink : xLinks) {
        if (isBelow(xLink[dm::EthLink::LowerLayers], sBridgeObjName) &&
            !hasName(sKeptMembers, xLink[dm::EthLink::Name]) && takeLinkOffPort(xInHand, xLink.path()) != 0)
            return -1;
    }
    return 0;
}

int takeWanOffPort(const InHand& xInHand, Str sPortObjName, Str sLinkObjName)
{
    return removeBridgePort(xInHand, sPortObjName) != 0 || takeLinkOffPort(xInHand, sLinkObjName) != 0 ? -1
                                                                                                       : 0;
}

int takeWanOutOfBridge(const InHand& xInHand, Str sPortObjName)
{
    const auto sLink = findUserOf(sPortObjName, kEthLinkLayer);
    if (!sLink || sLink->empty())
        return sLink ? 0 : -1;
    if (takeWanOffPort(xInHand, sPortObjName, *sLink) != 0)
        return -1;
    sl_reloadNetwork();
    return 0;
}
