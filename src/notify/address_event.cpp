#include "notify/address_event.h"

#include "common/connection_kind.h"
#include "common/hardware.h"
#include "common/path.h"
#include "common/related_objects.h"
#include "common/upper_layers.h"
#include "common/wan_lookup.h"

int AddressEvent::read(Params xParams, const char* psBadCount, Caller xCaller)
{
    if (sl_parseNotifictionParams(xParams, sConnIfname, sConnname, bGroup) != 0)
        return -1;
    sFamily = sl_getIpVersionFromConnName(sConnname);
    SL_LOG_FOR(xCaller, DEBUG, "sConnname:%s sConnIfname:%s sFamily:%s bGroup:%sGROUP", sConnname.c_str(),
               sConnIfname.c_str(), sFamily.c_str(), sideOf(bGroup).psName);

    xIp = readSubtree("Device.IP.", xCaller);
    if (!xIp)
        return -1;
    const int nCount = xIp.number(dm::Ip::InterfaceNumberOfEntries);
    SL_LOG_FOR(xCaller, DEBUG, "IP InterfaceNumberOfEntries: %d", nCount);
    if (!isUsableCount(nCount)) {
        SL_LOG_FOR(xCaller, ERROR, "%s value of IP InterfaceNumberOfEntries [%d]", psBadCount, nCount);
        return -1;
    }
    xInterface = ipInterfaces(xIp).findLast(dm::IpInterface::Name, sConnIfname);
    sMappingObjName = xInterface.path();
    if (sMappingObjName.empty()) {
        SL_LOG_FOR(xCaller, ERROR, "conn_ifname not found in Device.IP. Object");
        return -1;
    }
    xAddress = xIp.all(Oid::Ipv4Address).below(sMappingObjName);
    sAddrType = addressingTypeOf(xAddress, bGroup);
    return 0;
}

int AddressEvent::readLowerLayers(Caller xCaller)
{
    if (sConnIfname == "lo")
        return 0;
    const Str sLowerLayer = xInterface[dm::IpInterface::LowerLayers];
    xL1.sL1MappingObjName = sl_getL1Object(sLowerLayer);
    const int nRet =
        isType(kAddrTypeBridged) ? sl_getConnInfoFromDBConfig(sLowerLayer, NON_CHECKING, {}, xL1) : 0;
    if (nRet != 0)
        SL_LOG_FOR(xCaller, ERROR, "sl_getConnInfoFromDBConfig() returned failure");
    return nRet;
}

Connection AddressEvent::describe(bool bWAN, bool bDefaultConn) const
{
    return {sConnname, sConnIfname,  sMappingObjName, sAddrType, xL1.sL1MappingObjName,
            bWAN,      bDefaultConn, xL1.nVLANId};
}

int Ipv4Objects::collect(const AddressEvent& xEvent, Reply& xReply, Caller xCaller)
{
    const Path sAddrObjName = firstAddressOf(xEvent.sMappingObjName);
    SL_LOG_FOR(xCaller, DEBUG, "sAddrObjName:%s", sAddrObjName.c_str());
    xAddress = xReply.modify(sAddrObjName);

    if (const int nRet = sl_getRouterObject(xEvent.sMappingObjName, OBJ_MODIFY, xReply, xRoute); nRet != 0)
        return nRet;
    if (xEvent.isPpp())
        return sl_getPPPObject(xEvent.sConnIfname, OBJ_MODIFY, xReply, xPpp);
    return xEvent.isType(kAddrTypeDhcp)
               ? sl_getDhcp4ClientObject(xEvent.sMappingObjName, OBJ_MODIFY, xReply, xDhcpClient)
               : 0;
}

ReplyObject modifyIpv6Address(const AddressEvent& xEvent, Reply& xReply, Caller xCaller)
{
    const Path sAddrObjName = childPath(xEvent.sMappingObjName, "IPv6Address.1.");
    SL_LOG_FOR(xCaller, DEBUG, "sAddrObjName:%s", sAddrObjName.c_str());
    return xReply.modify(sAddrObjName);
}

int sl_parseNotifictionParams(Params xParams, Value& sConnIfname, Value& sConnname, bool& bGroup)
{
    for (Param xParam : xParams) {
        if (xParam.name() == "conn_ifname") {
            sConnIfname = xParam.value();
            SL_LOG(DEBUG, "sConnIfname:%s", sConnIfname.c_str());
            if (sl_getConnectionGroup(sConnIfname, bGroup) != 0)
                return -1;
            SL_LOG(DEBUG, "sConnIfname:%s Group: %d", sConnIfname.c_str(), bGroup);
        } else if (xParam.name() == "connname") {
            sConnname = xParam.value();
            SL_LOG(DEBUG, "conname = %s", sConnname.c_str());
        }
    }
    if (!xParams.find("conn_ifname")) {
        SL_LOG(ERROR, "conn_ifname:%s is not found in Notification ParamList !!!!!", sConnIfname.c_str());
        return -1;
    }
    return 0;
}

int sl_getConnectionGroup(Str sConnIfname, bool& bGroup)
{
    SL_LOG(DEBUG, "Connection Name:%s", sConnIfname.c_str());
    const NwHardware xHardware;
    if (!xHardware)
        return -1;
    const ConnectionEntry xEntry = sl_getConnInfo(sConnIfname, xHardware);
    if (!xEntry) {
        SL_LOG(DEBUG, "Connection Name (%s) is not FINAL LAN/WAN Interface ...", sConnIfname.c_str());
        return -1;
    }
    bGroup = xEntry.bWAN;
    SL_LOG(DEBUG, "psConnIfname:%s Group:%d [LANGROUP:%d WANGROUP:%d]", sConnIfname.c_str(), bGroup, 0, 1);
    return 0;
}

Str sl_getIpVersionFromConnName(Str sConnname)
{
    return sConnname.contains("v6") || sConnname.contains("_6") ? "IPv6" : "IPv4";
}
