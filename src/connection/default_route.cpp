#include "connection/default_route.h"

#include "common/commands.h"
#include "common/hardware.h"
#include "common/notification.h"
#include "common/uci_section.h"
#include "common/wan_lookup.h"
#include "connection/stored_stack.h"
#include "extensions/led.h"

namespace {

// The metric that the old default's description stands for. -1 when that cannot be read.
int giveBackMetric(const Wan& xOld, Caller xCaller)
{
    int nMetric = kPlainWanMetric;
    if (readWanMetric(xOld.sObjName, nMetric, xCaller) != 0)
        return -1;
    UciSection(xOld.sUCISection, xCaller).setMetric(decimal(nMetric));
    return 0;
}

// A bridged WAN keeps its own metric.
void setDefaultMetric(const Wan& xNew, Caller xCaller)
{
    if (!isBridgedWan(xNew.sObjName))
        UciSection(xNew.sUCISection, xCaller).setMetric(decimal(kDefaultWanMetric));
}

} // namespace

int findDefaultWan(Wan& xWan, Caller xCaller)
{
    const DbList xDefaults =
        search("Device.IP.Interface.", dm::IpInterface::X_KORVEN_COM_DefaultGateway, {}, xCaller);
    if (!xDefaults)
        return -1;
    const Object xDefault = xDefaults.find(dm::IpInterface::X_KORVEN_COM_DefaultGateway, "true");
    if (!xDefault)
        SL_LOG_FOR(xCaller, DEBUG, "Default WAN IP Object Not found !!!!");
    return xDefault ? describeWan(xDefault.path(), xWan, xCaller) : 0;
}

int describeWan(Str sObjName, Wan& xWan, Caller xCaller)
{
    xWan.sObjName = sObjName;
    if (readValue(sObjName, dm::IpInterface::Name, xWan.sIfname, xCaller) != 0)
        return -1;
    xWan.sUCISection = sl_getUCISection(xWan.sIfname, true).sUCISection;
    return 0;
}

int moveDefaultRoute(const InHand& xInHand, const Wan& xOld, const Wan& xNew, Caller xCaller)
{
    if (handOverDefault(xInHand, xOld, xNew, xCaller) != 0)
        return -1;
    sl_sendDefWANChangeNotification(xOld, xNew);
    sl_reloadNetwork();
    return 0;
}

int handOverDefault(const InHand& xInHand, const Wan& xOld, const Wan& xNew, Caller xCaller)
{
    if (!xOld && !xNew)
        return 0;
    const UciWatch xUci;
    if (xOld && giveBackMetric(xOld, xCaller) != 0)
        return -1;
    int nTaken = 0;
    if (xNew && !xUci.failed()) {
        nTaken = takeWanIntoUse(xNew.sObjName, xNew.sUCISection, true, xInHand);
        setDefaultMetric(xNew, xCaller);
    }
    commitSections(xCaller);
    return nTaken != 0 ? -1 : xUci.result();
}

int sl_sendDefWANChangeNotification(const Wan& xOld, const Wan& xNew)
{
    SL_LOG(
        DEBUG,
        "sOldDefWANUCI:%s sOldDefWANName:%s sOldDefWANMappingObj:%s sNewDefWANUCI:%s sNewDefWANName:%s sNewDefWANMappingObj:%s\n",
        xOld.sUCISection.c_str(), xOld.sIfname.c_str(), xOld.sObjName.c_str(), xNew.sUCISection.c_str(),
        xNew.sIfname.c_str(), xNew.sObjName.c_str());
    Value sNewDefWANStatus;
    if (xNew && readValue(xNew.sObjName, dm::IpInterface::Status, sNewDefWANStatus) != 0)
        return -1;
    // An interface that the host has no Status for has not come up, and neither has a default that is none.
    if (sNewDefWANStatus.empty())
        sNewDefWANStatus = "Down";
    SL_LOG(DEBUG, "sNewDefWANStatus: %s\n", sNewDefWANStatus.c_str());
    tavik_sl_sendLedNotification(sNewDefWANStatus == "Up" ? "net_up" : "net_down");

    Notification xMsg;
    xMsg.add("old_connname", xOld.sUCISection)
        .add("old_conn_ifname", xOld.sIfname)
        .add("old_mappingobj", xOld.sObjName)
        .add("new_connname", xNew.sUCISection)
        .add("new_conn_ifname", xNew.sIfname)
        .add("new_mappingobj", xNew.sObjName)
        .add("new_wanstatus", sNewDefWANStatus);
    if (!xMsg.ready())
        return -1;
    SL_LOG(INFO, "-------------- [NW SL]: Sent NOTIFY_DEFAULT_WAN_CHANGE [Id:%d] -----------\n",
           NOTIFY_DEFAULT_WAN_CHANGE);
    xMsg.send(NOTIFY_DEFAULT_WAN_CHANGE);
    return 0;
}

void answerDefaultMove(Reply& xReply, const Wan& xOld, const Wan& xNew)
{
    xReply.modify(xOld.sObjName).set("X_KORVEN_COM_DefaultGateway", "false");
    xReply.modify(xNew.sObjName).set("X_KORVEN_COM_DefaultGateway", "true");
}
