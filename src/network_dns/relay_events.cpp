#include "network_dns/dns_relay.h"

#include <initializer_list>

#include "common/files.h"
#include "common/path.h"
#include "common/reply.h"
#include "common/results.h"
#include "network_dns/relay_config.h"
#include "platform/notifications.h"

namespace {

constexpr const char* kForwardingEntries = "Device.DNS.Relay.Forwarding.";
// No IPv4 address is shorter.
constexpr size_t kShortestServer = 7;

int readConfig(DnsRelayConfig& xConfig, Caller xCaller = {})
{
    DbList xList{ObjectList(ZOBA_CREATE_OBJ())};
    if (!xList) {
        SL_LOG_FOR(xCaller, CRITICAL, " DNS RELAY :  malloc failed  to allocate Object List\n");
        return kErrAllocation;
    }
    if (xList.read(kDnsRelayPath, SOPT_OBJVALUE, kDnsClientPath, SOPT_OBJVALUE) != 0) {
        SL_LOG_FOR(xCaller, ERROR, " DNS RELAY : TOLVD_GETVALUE_FROM_DB failed in Notify\n");
        return -1;
    }
    // Entries that found no memory must not keep the relay file or the forwarding switch from being written.
    return takeDnsConfig(xList, xConfig, xCaller) == -1 ? -1 : 0;
}

int listenOn(Str sLanAddress, const char* psEvent)
{
    if (dns_writeConfig(sLanAddress) != 0) {
        SL_LOG(ERROR, "DNS RELAY : Writing dns relay configuration file failed in %s\n", psEvent);
        return -1;
    }
    return dns_start(true);
}

int followLanModify(Params xPayload)
{
    const Str sOld = xPayload["old_ipaddr"];
    const Str sNew = xPayload["new_ipaddr"];
    SL_LOG(DEBUG, "DNS RELAY : Received IP - Old : %s, New : %s\n", sOld.c_str(), sNew.c_str());
    return sOld == sNew ? 0 : listenOn(sNew, "LAN_MODIFY");
}

// Enables the interface's entries for this server again; false when it has none.
bool reviveEntries(const xSlRequest& xRequest, const DnsRelayConfig& xConfig, Str sInterface, Str sServer)
{
    bool bKnown = false;
    for (const DnsRelayFwdingConfig& xEntry : xConfig.xEntries) {
        if (!samePath(xEntry.sInterface, sInterface) || xEntry.sDNSServer != sServer)
            continue;
        bKnown = true;
        if (xEntry.eStatus == DNS_DISABLED)
            Reply(xRequest.pxObjList)
                .append(xEntry.sObjName, OBJ_MODIFY, {.unSid = xRequest.unSid, .bQuiet = true})
                .set("Status", "Enabled");
    }
    return bKnown;
}

// A static connection's client servers are the user's own, so it gets a forwarding entry alone.
int addEntries(const xSlRequest& xRequest, Str sInterface, Str sType, Str sServer)
{
    const bool bStatic = sType == kAddrTypeStatic;
    Reply xReply(xRequest.pxObjList);
    for (Str sTable : {kForwardingEntries, bStatic ? "" : "Device.DNS.Client.Server"}) {
        xReply
            .append(sTable, OBJ_ADD,
                    {.unSid = xRequest.unSid, .unFlag = bStatic ? 0 : FLAG_BOOKKEEPING, .bQuiet = true})
            .set("Enable", "1")
            .set("Status", "Enabled")
            .set("Interface", sInterface)
            .set("Type", sType)
            .set("DNSServer", sServer);
    }
    if (!xReply.failed())
        return 0;
    SL_LOG(CRITICAL, "DNS RELAY : Could not set object  %s\n", kForwardingEntries);
    return kErrDnsRelay;
}

int followWanUp(const xSlRequest& xRequest, const DnsRelayConfig& xConfig, Params xPayload)
{
    if (!OutputFile("/proc/sys/net/ipv4/ip_forward").write("1", 1)) {
        SL_LOG(ERROR, "Error opening ip_forward file \n");
        return -1;
    }
    if (!xConfig.isActive()) {
        SL_LOG(ERROR, "DNS RELAY : DNSRelay is Not Active. Enable %d, Status %d\n", xConfig.wanEnable(),
               xConfig.wanStatus());
        return 0;
    }
    const Str sInterface = xPayload["mappingobj"];
    const Str sType = xPayload["addrtype"] == "PPPoE" ? "IPCP" : xPayload["addrtype"];
    const bool bDefaultWan = toInt(xPayload["defconn"]) == 1;
    if (bDefaultWan)
        SL_LOG(INFO, "DNS RELAY : DEFAULT WAN UP notification\n");

    for (Param xParam : xPayload) {
        const Str sServer = xParam.value();
        if (!xParam.name().startsWith("dns") || sServer.size() < kShortestServer ||
            reviveEntries(xRequest, xConfig, sInterface, sServer))
            continue;
        if (xConfig.xEntries.empty())
            SL_LOG(DEBUG, "DNS RELAY : Number of FwdEntries is 0. Directly Add Entry in DB \n");
        if (const int nRet = addEntries(xRequest, sInterface, sType, sServer); nRet != 0)
            return nRet;
    }
    return bDefaultWan ? dns_start(false) : 0;
}

// A connection that went down keeps its entries, disabled; one that is deleted takes them along.
int followWanGone(const xSlRequest& xRequest, const DnsRelayConfig& xConfig, Params xPayload, bool bDeleted)
{
    const Str sInterface = xPayload["mappingobj"];
    SL_LOG(DEBUG, "DNS RELAY : The Interface to be deleted is %s\n", sInterface.c_str());
    if (!bDeleted && xPayload["family"] == "IPv6") {
        SL_LOG(INFO, "V6 wan dns support not available");
        return 0;
    }
    if (!xConfig.isActive())
        return 0;

    Reply xReply(xRequest.pxObjList);
    for (const DnsRelayFwdingConfig& xEntry : xConfig.xEntries) {
        if (!samePath(xEntry.sInterface, sInterface)) {
            SL_LOG(DEBUG, "REceived interface %s does not match with DB INterface %s. Search next one\n",
                   sInterface.c_str(), xEntry.sInterface.c_str());
            continue;
        }
        const ReplyObject xObj = xReply.append(xEntry.sObjName, bDeleted ? OBJ_DEL : OBJ_MODIFY,
                                               {.unSid = xRequest.unSid, .bQuiet = true});
        if (!bDeleted)
            xObj.set("Status", "Disabled");
        if (xReply.failed()) {
            SL_LOG(CRITICAL, "DNS RELAY :  malloc failed during object:%s set \n", xEntry.sObjName.c_str());
            return kErrDnsRelay;
        }
    }
    return 0;
}

int follow(const xSlRequest* pxSldata, const DnsRelayConfig& xConfig, const xNotifyMsg& xMsg,
           Caller xCaller = {})
{
    const Params xPayload = xMsg.pxParamList;
    switch (xMsg.unNotifyId) {
    case NOTIFY_DEFAULT_LAN_UP:
        return xConfig.followsLan() ? listenOn(xPayload["ipaddr"], "LAN_UP") : 0;
    case NOTIFY_DEFAULT_LAN_MODIFY:
        return xConfig.followsLan() ? followLanModify(xPayload) : 0;
    case NOTIFY_WAN_UP:
    case NOTIFY_WAN_DOWN:
    case NOTIFY_WAN_DEL:
        if (pxSldata == nullptr) {
            SL_LOG_FOR(xCaller, ERROR, "Received Empty object list from tolvd\n");
            return 0;
        }
        if (xMsg.unNotifyId == NOTIFY_WAN_UP)
            return followWanUp(*pxSldata, xConfig, xPayload);
        return followWanGone(*pxSldata, xConfig, xPayload, xMsg.unNotifyId == NOTIFY_WAN_DEL);
    default:
        return 0;
    }
}

int prepareReply(xSlRequest* pxSldata, uint32_t unNotifyId, Caller xCaller = {})
{
    if (pxSldata == nullptr) {
        SL_LOG_FOR(xCaller, INFO, "received NULL pxSldata in notify %d\n", unNotifyId);
        return 0;
    }
    if (pxSldata->pxObjList == nullptr)
        pxSldata->pxObjList = ZOBA_CREATE_OBJ();
    if (pxSldata->pxObjList == nullptr) {
        SL_LOG_FOR(xCaller, CRITICAL, "DNS RELAY : ZOBA_CREATE_OBJ failed \n");
        return kErrAllocation;
    }
    return 0;
}

} // namespace

int dns_notify(xSlRequest* pxSldata, const xNotifyMsg& xMsg)
{
    SL_LOG(DEBUG, "DNS RELAY : dns_notify %d \n", xMsg.unNotifyId);
    DnsRelayConfig xConfig;
    int nRet = readConfig(xConfig);
    if (nRet == 0)
        nRet = prepareReply(pxSldata, xMsg.unNotifyId);
    if (nRet == 0)
        nRet = follow(pxSldata, xConfig, xMsg);
    SL_LOG(DEBUG, "DNS RELAY : Return Value from DNS_Notify %d\n", nRet);
    return nRet;
}
