#include "entry/handlers.h"

#include "common/database.h"
#include "platform/druma.h"

namespace {

// Each Stats object, and the parameter of its parent that names the Linux interface.
constexpr struct {
    Oid eStats;
    ParamId xParentName;
} kStatsObjects[] = {
    {Oid::IpStats, dm::IpInterface::Name},        {Oid::PppStats, dm::PppInterface::Name},
    {Oid::AtmStats, dm::AtmLink::Name},           {Oid::PtmStats, dm::PtmLink::Name},
    {Oid::EthLinkStats, dm::EthLink::Name},       {Oid::VlanStats, dm::Vlan::Name},
    {Oid::BridgePortStats, dm::BridgePort::Name},
};

// All Stats objects order their parameters alike, so a counter is known by its distance from the object.
constexpr int offsetOf(ParamId xId)
{
    return xId.unId - static_cast<int>(xId.eObject);
}

void fillCounter(Param xParam, int nOffset, const IfStats& xIfStats)
{
    const struct {
        int nOffset;
        unsigned long long unCount;
    } axCounters[] = {
        {offsetOf(dm::IpStats::BytesSent), xIfStats.unTxBytes},
        {offsetOf(dm::IpStats::BytesReceived), xIfStats.unRxBytes},
        {offsetOf(dm::IpStats::PacketsSent), xIfStats.unTxPackets},
        {offsetOf(dm::IpStats::PacketsReceived), xIfStats.unRxPackets},
        {offsetOf(dm::IpStats::ErrorsSent), xIfStats.unTxErrors},
        {offsetOf(dm::IpStats::ErrorsReceived), xIfStats.unRxErrors},
        {offsetOf(dm::IpStats::MulticastPacketsReceived), xIfStats.unRxMulticast},
    };
    for (const auto& xCounter : axCounters) {
        if (xCounter.nOffset == nOffset)
            xParam.setValue(Value::format("%llu", xCounter.unCount));
    }
}

void sl_fillStats(Str sObjName, const IfStats& xIfStats, Objects xRequest)
{
    const Object xStats = xRequest.all().at(sObjName);
    if (!xStats)
        SL_LOG(ERROR, "Object %s Not found in TolvD Data !!!\n", sObjName.c_str());
    for (Param xParam : xStats.params())
        fillCounter(xParam, xParam.id() - static_cast<int>(xStats.oid()), xIfStats);
}

int sl_updateStats(Str sObjName, ParamId xParentName, Objects xRequest)
{
    const char* psStats = strstr(sObjName.c_str(), "Stats");
    if (psStats == nullptr) {
        SL_LOG(DEBUG, "Error getting Parent Object\n");
        return -1;
    }
    const DbList xParents =
        search(Path(sObjName, static_cast<size_t>(psStats - sObjName.c_str())), xParentName);
    if (!xParents)
        return -1;

    for (Object xParent : xParents) {
        const Param xName = xParent.find(xParentName);
        if (!xName)
            continue;
        IfStats xIfStats = {};
        if (druma_ifconfigStats(xName.value().c_str(), &xIfStats) == 0)
            sl_fillStats(sObjName, xIfStats, xRequest);
        else
            SL_LOG(ERROR, "Unable to get stats for |%s|\n", xName.value().c_str());
    }
    return 0;
}

} // namespace

int sl_handleNetworkGet(xSlRequest& xRequest)
{
    const Objects xObjects = xRequest.pxObjList;
    for (Object xObj : xObjects) {
        for (const auto& xKind : kStatsObjects) {
            if (xObj.oid() == xKind.eStats)
                sl_updateStats(xObj.name(), xKind.xParentName, xObjects);
        }
    }
    return 0;
}
