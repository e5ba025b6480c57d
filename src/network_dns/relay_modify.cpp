#include "network_dns/dns_relay.h"

#include "common/path.h"
#include "common/results.h"
#include "network_dns/lan_checks.h"
#include "network_dns/relay_config.h"

namespace {

constexpr int kMaxServersPerInterface = 6;
// "Device.IP.Interface.1": the shortest path with an instance, and where the instance stands in it.
constexpr size_t kShortestInterfacePath = 21;
constexpr uint32_t kInstanceComponent = 3;

// How many servers of one interface a request has changed so far.
struct ServerTally {
    int nInstance = 0;
    int nServers = 0;
    ServerTally* pxNext = nullptr;
};

// What a request says about one entry.
struct EntryChange {
    Str sDNSServer;
    Str sInterface;
    int nInstance = 0;
    bool bEnabling = false;
    bool bDisabling = false;
};

// The checking of one request, and what it changes unless it only checks. Each step answers 0 to go on.
class DnsModification {
public:
    explicit DnsModification(bool bApply) : m_bApply(bApply) {}

    int readConfig(Caller xCaller = {});
    int check(Object xObj);
    const xErrInfo& error() const { return m_xError; }

private:
    int applySwitch(Object xObj) const;
    int checkEntry(Object xObj, const DnsEntryIds& xIds);
    int readChange(Object xObj, const DnsEntryIds& xIds, EntryChange& xChange);
    int countServer(const EntryChange& xChange, Str sDNSServer);
    const DnsRelayFwdingConfig* findStored(Object xObj) const;
    ServerTally* tallyOf(int nInstance);
    int refuse(Str sParamName, Str sReason);

    const bool m_bApply;
    DnsRelayConfig m_xConfig;
    RecordList<ServerTally> m_xTallies{kDnsMemoryOwner};
    xErrInfo m_xError;
};

int DnsModification::readConfig(Caller xCaller)
{
    DbList xList{ObjectList(ZOBA_CREATE_OBJ())};
    if (!xList) {
        SL_LOG_FOR(xCaller, CRITICAL, " DNS RELAY : malloc failed to allocate Object List\n");
        return kErrAllocation;
    }
    if (xList.read(kDnsRelayPath, SOPT_OBJVALUE, kDnsClientPath, SOPT_OBJVALUE, kLanAddressPath,
                   SOPT_OBJVALUE, "IPAddress", SEARCH_ANY_VALUE) != 0) {
        SL_LOG_FOR(xCaller, ERROR, " DNS RELAY : Unable to read from DB\n");
        return kErrDnsRelay;
    }
    const int nRet = takeDnsConfig(xList, m_xConfig, xCaller);
    return nRet == -1 ? kErrDnsRelay : nRet;
}

int DnsModification::check(Object xObj)
{
    if (xObj.oid() == Oid::DnsClient || xObj.oid() == Oid::DnsRelay)
        return m_bApply ? applySwitch(xObj) : 0;
    if (const DnsEntryIds* pxIds = dnsEntryIdsOf(xObj))
        return checkEntry(xObj, *pxIds);
    SL_LOG(ERROR, "DNS RELAY : Unsupported Object Type %d", static_cast<int>(xObj.oid()));
    return 0;
}

// Enabling the relay or the client rewrites the relay file; switching either off leaves it.
int DnsModification::applySwitch(Object xObj) const
{
    for (Param xParam : xObj.params()) {
        const bool bSwitch = xParam.is(dm::DnsClient::Enable) || xParam.is(dm::DnsRelay::Enable);
        if (bSwitch && xParam.value() == "1" && dns_writeConfig(m_xConfig.sLanAddress) != 0) {
            SL_LOG(ERROR, "DNS RELAY : Writing to dns relay configuration file failed\n");
            return -1;
        }
    }
    return 0;
}

int DnsModification::checkEntry(Object xObj, const DnsEntryIds& xIds)
{
    const bool bAdd = xObj.has(OBJ_ADD);
    const bool bDelete = xObj.has(OBJ_DEL);
    const DnsRelayFwdingConfig* pxStored = bAdd ? nullptr : findStored(xObj);
    EntryChange xChange;
    if (bAdd) {
        SL_LOG(DEBUG, "DNS RELAY : A New Fwding Entry for which (DEF)WAN_UP has never been received\n");
    } else if (pxStored != nullptr) {
        xChange.nInstance = dnsmasq_getInstanceNumber(pxStored->sInterface, kInstanceComponent);
    } else {
        SL_LOG(ERROR, "DNS RELAY : No corresponding FWD entry in DB for DEL/MODIFY Operation\n");
        return 0;
    }
    if (const int nRet = readChange(xObj, xIds, xChange); nRet != 0)
        return nRet;

    // An entry that is switched off, or still empty, names no server that would be used.
    if (!xChange.bDisabling && !(bAdd && xObj.params().empty())) {
        Str sCounted = xChange.sDNSServer;
        if (pxStored != nullptr)
            sCounted = !bDelete && xChange.bEnabling ? pxStored->sDNSServer.c_str() : "";
        if (const int nRet = countServer(xChange, sCounted); nRet != 0)
            return nRet;

        SL_LOG(DEBUG, " DNS RELAY : Oper Value %d\n", xObj.operation());
        if (const auto nLength = static_cast<int>(xChange.sInterface.size());
            bAdd && xChange.sInterface.size() < kShortestInterfacePath) {
            SL_LOG(ERROR, " DNS RELAY : Invalid Length(%d) of Interface Parameter\n", nLength);
            return refuse("Interface", Value::format("Invalid Length(%d) of Interface Parameter", nLength));
        }
    }
    if (m_bApply)
        xObj.setOperation(dns_operationAfterModify(xObj));
    return 0;
}

int DnsModification::readChange(Object xObj, const DnsEntryIds& xIds, EntryChange& xChange)
{
    for (Param xParam : xObj.params()) {
        const Str sValue = xParam.value();
        if (xParam.is(xIds.xDNSServer)) {
            if (lan_isValidIpAddress(sValue) != 1 && !lan_validateIPv6Addr(sValue))
                return refuse("DNSServer", Value::format("Invalid IP Address - %s", sValue.c_str()));
            xChange.sDNSServer = sValue;
        } else if (xParam.is(xIds.xInterface)) {
            xChange.sInterface = sValue;
            xChange.nInstance = dnsmasq_getInstanceNumber(sValue, kInstanceComponent);
        } else if (xParam.is(xIds.xEnable)) {
            xChange.bEnabling = sValue == "1";
            xChange.bDisabling = !xChange.bEnabling;
        } else {
            SL_LOG(ERROR, " DNS RELAY : Received MODIFY request for a non-editable parameter ID %s\n",
                   xParam.name().c_str());
        }
    }
    return 0;
}

int DnsModification::countServer(const EntryChange& xChange, Str sDNSServer)
{
    ServerTally* pxTally = tallyOf(xChange.nInstance);
    if (pxTally == nullptr)
        return kErrAllocation;
    if (sDNSServer.empty() || ++pxTally->nServers <= kMaxServersPerInterface)
        return 0;
    SL_LOG(ERROR, "DNS RELAY : Too Many Static DNS Servers for Interface %s\n", xChange.sInterface.c_str());
    return refuse("DNSServer",
                  Value::format("Too Many Static DNS Servers for Interface %s", xChange.sInterface.c_str()));
}

const DnsRelayFwdingConfig* DnsModification::findStored(Object xObj) const
{
    for (const DnsRelayFwdingConfig& xEntry : m_xConfig.xEntries) {
        if (samePath(xEntry.sObjName, xObj.name()))
            return &xEntry;
    }
    return nullptr;
}

ServerTally* DnsModification::tallyOf(int nInstance)
{
    for (ServerTally& xTally : m_xTallies) {
        if (xTally.nInstance == nInstance)
            return &xTally;
    }
    const bool bFirst = m_xTallies.empty();
    if (!bFirst)
        SL_LOG(DEBUG, "DNS RELAY : A new FWD Instance within this MODIFY request\n");
    ServerTally* pxTally = m_xTallies.append();
    if (pxTally == nullptr)
        SL_LOG(CRITICAL, "DNS RELAY : malloc failed%s\n", bFirst ? " to allocate Notify structure" : "");
    else
        pxTally->nInstance = nInstance;
    return pxTally;
}

int DnsModification::refuse(Str sParamName, Str sReason)
{
    m_xError = {kErrInvalidValue, sParamName, sReason};
    return kErrInvalidValue;
}

int modifyDns(xSlRequest& xRequest, bool bApply)
{
    DnsModification xModification(bApply);
    int nRet = xModification.readConfig();
    Object xCurrent;
    for (Object xObj : Objects(xRequest.pxObjList)) {
        if (nRet != 0)
            break;
        xCurrent = xObj;
        nRet = xModification.check(xObj);
    }

    if (const xErrInfo& xError = xModification.error(); xError.nErrCode != 0) {
        if (const int nFailure = lan_prepareErrorObj(xRequest, xCurrent, xError); nFailure != 0) {
            SL_LOG(INFO, "Got a Critical Error %d while preparing data for Error %d\n", nFailure,
                   xError.nErrCode);
            nRet = nFailure;
        }
    }
    return nRet;
}

} // namespace

uint32_t dns_operationAfterModify(Object xObj)
{
    return dnsEntryIdsOf(xObj) != nullptr && !xObj.has(OBJ_DEL) ? OBJ_MODIFY : xObj.operation();
}

bool hasDnsObject(Objects xObjects)
{
    return xObjects.first(Oid::DnsClient) || xObjects.first(Oid::DnsServer) ||
           xObjects.first(Oid::DnsRelay) || xObjects.first(Oid::DnsForwarding);
}

int dns_modify(xSlRequest& xRequest)
{
    const int nRet = modifyDns(xRequest, true);
    xRequest.nResult = nRet;
    return nRet;
}

int dns_checkValues(xSlRequest& xRequest)
{
    return modifyDns(xRequest, false);
}
