#include "host/schema.h"

#include "host/words.h"

namespace sim {
namespace {

// Ids of what the library does not own start well beyond its own.
constexpr uint16_t kFirstForeignId = 1000;

struct Definition {
    std::string_view sPath;
    bool bTable;
    std::string_view sParams;
};

constexpr Definition kForeignObjects[] = {
    {"Device.X_TAVIK_CurrentNetwork", false,
     "WanIpInterface WanIpType PppTrigger Ipv4Mode PppStaticAddress PppStaticDNS1 PppStaticDNS2"},
    {"Device.Cellular", false, "InterfaceNumberOfEntries AccessPointNumberOfEntries"},
    {"Device.Cellular.Interface", true, "Enable Name X_TAVIK_DialNumber X_TAVIK_AuthType X_TAVIK_MTU"},
    {"Device.Cellular.Interface.USIM", false, "PIN"},
    {"Device.Cellular.AccessPoint", true, "Enable APN Username Password"},
};

// A default is given for a parameter of any object, or as OBJECT.PARAMETER where that object differs.
constexpr std::string_view kDefaults = R"(
    Enable=false Status=Disabled Interface.Status=Down Link.Status=Down VLANTermination.Status=Down
    Port.Status=Down LastChange=0 Reset=false PriorityTagging=false PassthroughEnable=false TPID=33024

    IPv4Enable=true IPv6Enable=false ULAEnable=false AutoIPEnable=false MaxMTUSize=1500 Interface.Type=Normal
    Loopback=false X_KORVEN_COM_UpStream=false X_KORVEN_COM_DefaultGateway=false AddressingType=Static
    Origin=Static IPAddressStatus=Invalid PrefixStatus=Invalid StaticType=Static Anycast=false OnLink=false
    Autonomous=false PreferredLifetime=9999-12-31T23:59:59Z ValidLifetime=9999-12-31T23:59:59Z

    ConnectionStatus=Unconfigured LastConnectionError=ERROR_NONE AutoDisconnectTime=0 IdleDisconnectTime=0
    WarnDisconnectDelay=0 MaxMRUSize=1500 ConnectionTrigger=AlwaysOn IPCPEnable=true IPv6CPEnable=false

    LinkType=Unconfigured AutoConfig=false FCSPreserved=false DHCPStatus=Init Renew=false LeaseTimeRemaining=0
    StaticRoute=true ForwardingPolicy=-1 ForwardingMetric=-1 ExpirationTime=9999-12-31T23:59:59Z
    Server.Type=Static Forwarding.Type=Static

    Standard=802.1Q-2005 ManagementPort=false PortState=Disabled PVID=1 AcceptableFrameTypes=AdmitAll
    IngressFiltering=false ProviderBridgeNumberOfEntries=0 FilterNumberOfEntries=0
)";

template <class Item>
std::optional<size_t> indexOf(const std::vector<Item>& aItems, std::string_view sName)
{
    for (size_t unAt = 0; unAt < aItems.size(); ++unAt) {
        if (aItems[unAt].sName == sName)
            return unAt;
    }
    return std::nullopt;
}

class SchemaBuilder {
public:
    ObjectType build()
    {
        ObjectType* pxType = nullptr;
        constexpr bool Single = false;
        constexpr bool Table = true;
#define SL_OBJECT(tag, id, path, kind) pxType = &define(path, id, kind);
#define SL_PARAM(tag, id, name) addParam(*pxType, #name, id);
#include "common/data_model.def"

        for (const Definition& xForeign : kForeignObjects) {
            pxType = &define(xForeign.sPath, m_unNextId++, xForeign.bTable);
            for (const std::string_view sParam : split(xForeign.sParams, ' '))
                addParam(*pxType, std::string(sParam), m_unNextId++);
        }
        linkCounts(m_xTop);
        return m_xTop.aChildren.front();
    }

private:
    // Also makes the objects on the way that only hold others, such as Device.Ethernet.
    ObjectType& define(std::string_view sPath, uint16_t unOid, bool bTable)
    {
        ObjectType* pxType = &m_xTop;
        for (const std::string_view sName : split(withoutDot(sPath), '.')) {
            const size_t unChild = pxType->childIndex(sName).value_or(pxType->aChildren.size());
            if (unChild == pxType->aChildren.size())
                pxType->aChildren.push_back({std::string(sName), m_unNextId++, false, {}, {}});
            pxType = &pxType->aChildren[unChild];
        }
        pxType->unOid = unOid;
        pxType->bTable = bTable;
        return *pxType;
    }

    void addParam(ObjectType& xType, const std::string& sName, uint16_t unId) const
    {
        const std::string sOwn = xType.sName + '.' + sName;
        const std::string sDefault = m_aDefaults[m_aDefaults.has(sOwn) ? sOwn : sName];
        xType.aParams.push_back({sName, unId, xType.sName == "Stats" ? "0" : sDefault, std::nullopt});
    }

    static void linkCounts(ObjectType& xType)
    {
        for (size_t unChild = 0; unChild < xType.aChildren.size(); ++unChild) {
            const std::string& sChild = xType.aChildren[unChild].sName;
            const std::string sCount = (sChild == "Forwarding" ? "Forward" : sChild) + "NumberOfEntries";
            if (const auto unParam = xType.paramIndex(sCount))
                xType.aParams[*unParam].unCountedChild = unChild;
            linkCounts(xType.aChildren[unChild]);
        }
    }

    const Fields m_aDefaults = fields(kDefaults);
    ObjectType m_xTop;
    uint16_t m_unNextId = kFirstForeignId;
};

} // namespace

std::optional<size_t> ObjectType::paramIndex(std::string_view sParam) const
{
    return indexOf(aParams, sParam);
}

std::optional<size_t> ObjectType::childIndex(std::string_view sChild) const
{
    return indexOf(aChildren, sChild);
}

const ObjectType& rootType()
{
    static const ObjectType xRoot = SchemaBuilder().build();
    return xRoot;
}

const ObjectType* typeAt(std::string_view sPath)
{
    const std::vector<std::string_view> asNames = split(withoutDot(sPath), '.');
    const ObjectType* pxType = &rootType();
    if (asNames.front() != pxType->sName)
        return nullptr;
    for (size_t unAt = 1; unAt < asNames.size(); unAt += pxType->bTable ? 2 : 1) {
        const auto unChild = pxType->childIndex(asNames[unAt]);
        if (!unChild)
            return nullptr;
        pxType = &pxType->aChildren[*unChild];
    }
    return pxType;
}

} // namespace sim
