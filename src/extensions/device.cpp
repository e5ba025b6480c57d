#include "extensions/device.h"

#include <algorithm>

#include "common/address.h"
#include "common/database.h"
#include "common/files.h"
#include "common/name_list.h"
#include "common/path.h"
#include "common/upper_layers.h"
#include "common/wan_lookup.h"

namespace {

struct Network {
    uint32_t unAddress;
    int nPrefix;

    bool holds(uint32_t unOther) const { return (unAddress ^ unOther) >> (32 - nPrefix) == 0; }
};

constexpr Network kPrivateNetworks[] = {{0x0A000000, 8}, {0xAC100000, 12}, {0xC0A80000, 16}};
// Broadcast, "this network", loopback, multicast and link-local.
constexpr Network kNoHostNetworks[] = {
    {0xFFFFFFFF, 32}, {0x00000000, 8}, {0x7F000000, 8}, {0xE0000000, 4}, {0xA9FE0000, 16}};

template <size_t N>
bool isInAny(const Network (&axNetworks)[N], uint32_t unAddress)
{
    return std::any_of(axNetworks, axNetworks + N,
                       [unAddress](const Network& xNetwork) { return xNetwork.holds(unAddress); });
}

int yesOrNo(bool bYes)
{
    return bYes ? 0 : -1;
}

void writeIpv4Entry(Str sIfname, Str sIpAddr, Caller xCaller = {})
{
    // A blank or a line break in the name would change the fields of the command.
    if (sIfname.empty() || sIfname.lengthBefore(" \t\r\n") < sIfname.size())
        return;
    const Path sLine = Path::format("set_ipv4 %s %s", sIfname.c_str(), sIpAddr.c_str());
    OutputFile("/proc/tavik_cmd").writeLine(sLine);
    SL_LOG_FOR(xCaller, DEBUG, "(%s)\n", sLine.c_str());
}

} // namespace

int tavik_validateIPv4PrivateAdd(uint32_t unAddress)
{
    SL_LOG(DEBUG, "pxIp:%08X \n", unAddress);
    return yesOrNo(isInAny(kPrivateNetworks, unAddress));
}

int tavik_isInitDone()
{
    return yesOrNo(os::exists("/tmp/init_done"));
}

int sl_getDefWan(Str sObjName)
{
    const Path sDotted = dotted(sObjName);
    if (sDotted.contains("Device.IP.Interface.1.") || sDotted.contains("Device.IP.Interface.2."))
        return 0;

    const DbList xNetwork = readSubtree("Device.X_TAVIK_CurrentNetwork");
    for (Object xObj : xNetwork) {
        for (Param xParam : xObj.params()) {
            if (!xParam.name().startsWith("WanIpInterface"))
                continue;
            // A path gets its final dot, or Interface.3 would be found in Interface.30.
            const Str sValue = xParam.value();
            if (sDotted.contains(sValue.startsWith("Device.") ? dotted(sValue) : Path(sValue)))
                return 0;
        }
    }
    return -1;
}

int tavik_sl_isMultiWan(Objects xList, Str sObjName)
{
    const Object xAddress = xList.all(Oid::Ipv4Address).at(firstAddressOf(sObjName));
    return yesOrNo(hasMultiWanTag(xAddress[dm::Ipv4Address::X_KORVEN_COM_Description]));
}

int tavik_sl_isBridgeMember(Str sIfname)
{
    const DbList xBridges =
        search("Device.Bridging.Bridge", dm::Bridge::Enable, dm::Bridge::X_KORVEN_COM_BridgeMembers);
    if (!xBridges)
        return -1;
    for (Object xBridge : xBridges.all(Oid::Bridge)) {
        const Str sEnable = xBridge[dm::Bridge::Enable];
        if ((sEnable.startsWith("1") || sEnable.startsWithNoCase("true")) &&
            hasName(xBridge[dm::Bridge::X_KORVEN_COM_BridgeMembers], sIfname)) {
            SL_LOG(DEBUG, "Bridge Name:|%s| Existing Memeber:|%s|\n", xBridge.name().c_str(),
                   sIfname.c_str());
            return 0;
        }
    }
    SL_LOG(CRITICAL, "can not found under any bridge\n");
    return -1;
}

int tavik_sl_isBridgeMode()
{
    const DbList xIp = readSubtree("Device.IP.");
    if (!xIp)
        return -1;
    for (Object xInterface : ipInterfaces(xIp)) {
        const Str sName = xInterface[dm::IpInterface::Name];
        if (sName == kLanIfname || sName == "lo" ||
            !xInterface[dm::IpInterface::X_KORVEN_COM_DefaultGateway].startsWithNoCase("true"))
            continue;
        if (xIp.all(Oid::Ipv4Address)
                .below(xInterface.name())[dm::Ipv4Address::AddressingType]
                .contains("Bridged"))
            return 1;
    }
    return 0;
}

Object findDefaultGateway(Objects xInterfaces)
{
    for (Object xInterface : xInterfaces) {
        const Str sDefaultGateway = xInterface[dm::IpInterface::X_KORVEN_COM_DefaultGateway];
        if (sDefaultGateway.startsWithNoCase("true") || toInt(sDefaultGateway) == 1)
            return xInterface;
    }
    return Object();
}

void tavik_setIpAddr(Str sIfname, Str sIpAddr)
{
    const Ipv4Text sAddress = sIpAddr;
    const auto unAddress = parseIpv4(sAddress);
    if (unAddress && !isInAny(kNoHostNetworks, *unAddress))
        writeIpv4Entry(Path::format("%s%s", sIfname.startsWith(kLanSection) ? "br-" : "", sIfname.c_str()),
                       sAddress);
}

void clearIpAddr(Str sIfname)
{
    writeIpv4Entry(sIfname, "0.0.0.0");
}
