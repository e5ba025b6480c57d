#include "notify/notify.h"

#include "common/address.h"
#include "common/database.h"
#include "common/path.h"
#include "common/reply.h"

namespace {

// The last object with this value.
Path findByValue(Objects xList, ParamId xId, Str sValue, const char* psLabel, Caller xCaller = {})
{
    Object xFound;
    for (Object xObj : xList.all(xId.eObject)) {
        SL_LOG_FOR(xCaller, DEBUG, "%s:|%s| pxParam->sParamValue:|%s|", psLabel, sValue.c_str(),
                   xObj[xId].c_str());
        if (xObj[xId] == sValue)
            xFound = xObj;
    }
    return xFound.path();
}

} // namespace

int sl_handleIPv6PrefixUpdate(xSlRequest& xRequest)
{
    const Params xParams = xRequest.pxParamList;
    const Str sConnIfname = xParams["conn_ifname"];
    Value sPrefix = xParams["prefix"];
    SL_LOG(DEBUG, "sConnIfname:%s sPrefix:%s sOrigin:%s sPreferredLifetime:%s sValidLifetime:%s",
           sConnIfname.c_str(), sPrefix.c_str(), xParams["origin"].c_str(),
           xParams["PreferredLifetime"].c_str(), xParams["ValidLifetime"].c_str());
    if (!newReplyList(xRequest))
        return -1;

    // Completed before the lookup, which has to find it as it was stored the last time.
    const auto xPrefix = sl_validateIPv6Addr(sPrefix);
    if (!xPrefix)
        return -1;
    if (xPrefix->nPrefixLen == 0)
        sPrefix = xPrefix->withDefaultLength();

    const Path sIPInterfaceObjName = findByValue(search("Device.IP.Interface.", dm::IpInterface::Name),
                                                 dm::IpInterface::Name, sConnIfname, "sConnIfname");
    SL_LOG(DEBUG, "sIPInterfaceObjName:%s", sIPInterfaceObjName.c_str());
    if (sConnIfname.empty() || sIPInterfaceObjName.empty())
        return -1;
    const Path sTable = childPath(sIPInterfaceObjName, "IPv6Prefix.");
    const DbList xPrefixes = search(sTable, dm::Ipv6Prefix::Prefix);
    if (!xPrefixes)
        return -1;
    const Path sKnown = findByValue(xPrefixes, dm::Ipv6Prefix::Prefix, sPrefix, "sPrefix");
    const Path& sIPv6PrefixObjName = sKnown.empty() ? sTable : sKnown;
    const uint32_t nOper = sKnown.empty() ? OBJ_ADD : OBJ_MODIFY;
    SL_LOG(DEBUG, "sIPv6PrefixObjName:%s nOper:%d", sIPv6PrefixObjName.c_str(), nOper);

    Reply xReply(xRequest.pxObjList);
    xReply.append(sIPv6PrefixObjName, nOper)
        .set("Prefix", sPrefix)
        .set("Origin", xParams["origin"])
        .set("PreferredLifetime", xParams["PreferredLifetime"])
        .set("ValidLifetime", xParams["ValidLifetime"]);
    return xReply.result();
}
