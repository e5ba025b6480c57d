#include "connection/uci_writers.h"

#include "common/database.h"
#include "common/path.h"
#include "common/uci_section.h"

namespace {

constexpr struct {
    const char* psObject;
    const char* psParam;
    const char* psOption;
    bool bSecret;
} kCellularOptions[] = {
    {"Device.Cellular.Interface.1.USIM.", "PIN", "pincode", true},
    {"Device.Cellular.AccessPoint.1.", "APN", "apn", false},
    {"Device.Cellular.AccessPoint.1.", "Username", "username", false},
    {"Device.Cellular.AccessPoint.1.", "Password", "password", true},
    {"Device.Cellular.Interface.1.", "X_TAVIK_DialNumber", "dialnumber", false},
    {"Device.Cellular.Interface.1.", "X_TAVIK_AuthType", "auth", false},
    {"Device.Cellular.Interface.1.", "X_TAVIK_MTU", "mtu", false},
};

UciSection openSection(Str uci_section, const IfaceCfg& xCfg, bool bL1LinkEnabled, Caller xCaller = {})
{
    SL_LOG_FOR(xCaller, DEBUG, "uci_section:%s bL1LinkEnabled:%d ifname:%s mtu:%s metric:%s\n",
               uci_section.c_str(), bL1LinkEnabled, xCfg.sIfname.c_str(), xCfg.sMtu.c_str(),
               xCfg.sMetric.c_str());
    return UciSection(uci_section, xCaller);
}

void createInterface(const UciSection& xSection, Str sProto)
{
    xSection.create("interface");
    xSection.set("proto", sProto);
}

void setDevice(const UciSection& xSection, const IfaceCfg& xCfg)
{
    xSection.set("ifname", xCfg.sIfname);
    xSection.set("mtu", xCfg.sMtu);
    xSection.set("enable_vlan", xCfg.sEnableVlan);
}

void createBridged(const UciSection& xSection, const IfaceCfg& xCfg)
{
    xSection.create("interface");
    xSection.set("ifname", xCfg.sIfname);
    xSection.setMetric(xCfg.sMetric);
}

void setCellularOptions(const UciSection& xSection, Object xObj)
{
    for (Param xParam : xObj.params()) {
        for (const auto& xOption : kCellularOptions) {
            if (xParam.name() != xOption.psParam || !samePath(xObj.name(), xOption.psObject))
                continue;
            if (xOption.bSecret)
                xSection.setSecret(xOption.psOption, xParam.value());
            else
                xSection.set(xOption.psOption, xParam.value());
        }
    }
}

} // namespace

int sl_setConfigStatic(Str uci_section, const IfaceCfg& xCfg, bool bL1LinkEnabled)
{
    const UciSection xSection = openSection(uci_section, xCfg, bL1LinkEnabled);
    if (bL1LinkEnabled) {
        createInterface(xSection, "static");
        xSection.set("ipaddr", xCfg.xStatic.sIpaddr);
        xSection.set("netmask", xCfg.xStatic.sNetmask);
        xSection.set("gateway", xCfg.xStatic.sGateway, sizeof(Ipv4Text));
    }
    // The section may be there already, and a list would only grow.
    xSection.unset("dns");
    for (Str sServer : xCfg.xStatic.sDns)
        xSection.addAddress("dns", sServer);
    if (bL1LinkEnabled) {
        xSection.set("ip6addr", xCfg.xStatic.sIp6addr);
        if (uci_section != kLanSection && uci_section != kLoopbackSection)
            xSection.set("force_link", "0");
        xSection.setMetric(xCfg.sMetric);
        xSection.set("type", xCfg.sType, 20);
        setDevice(xSection, xCfg);
        xSection.set("multicast_querier", xCfg.sMulticastQuerier);
        xSection.set("forward_delay", xCfg.sForwardDelay);
        xSection.set("priority", xCfg.sPriority);
        // The primary bridge goes by the address of its first port.
        if (xCfg.sType.startsWith("bridge") && uci_section == kLanSection)
            xSection.setNextMacaddr("eth0_1");
    }
    xSection.setSteering();
    return xSection.commit();
}

int sl_setConfigDhcp(Str uci_section, const IfaceCfg& xCfg, bool bL1LinkEnabled)
{
    if (xCfg.sIfname.contains("wwan"))
        return tavik_sl_setConfigMobile(uci_section, xCfg, bL1LinkEnabled);

    const UciSection xSection = openSection(uci_section, xCfg, bL1LinkEnabled);
    if (bL1LinkEnabled) {
        createInterface(xSection, "dhcp");
        xSection.setMetric(xCfg.sMetric);
        setDevice(xSection, xCfg);
    }
    xSection.setSteering();
    if (xCfg.sIfname.startsWith("lte") && !xSection.setNextMacaddr(xCfg.sIfname))
        logNoMacaddr(xCfg.sIfname);
    return xSection.commit();
}

int sl_setConfigPPPoE(Str uci_section, const IfaceCfg& xCfg, bool bL1LinkEnabled)
{
    const UciSection xSection = openSection(uci_section, xCfg, bL1LinkEnabled);
    if (bL1LinkEnabled) {
        createInterface(xSection, "pppoe");
        xSection.set("username", xCfg.xPppoe.sUsername);
        xSection.setSecret("password", xCfg.xPppoe.sPassword);
        xSection.set("keepalive", xCfg.xPppoe.sKeepalive);
        xSection.set("service", xCfg.xPppoe.sService);
        xSection.set("ac", xCfg.xPppoe.sAc);
        xSection.setMetric(xCfg.sMetric);
        xSection.set("demand", xCfg.xPppoe.sDemand);
        xSection.set("peerdns", xCfg.xPppoe.sPeerdns);
        xSection.set("dns", xCfg.xPppoe.sDns);
        setDevice(xSection, xCfg);
    }
    xSection.setSteering();
    return xSection.commit();
}

int sl_setConfigPPPoA(Str uci_section, const IfaceCfg& xCfg, bool bL1LinkEnabled)
{
    const UciSection xSection = openSection(uci_section, xCfg, bL1LinkEnabled);
    if (bL1LinkEnabled) {
        createInterface(xSection, "pppoa");
        xSection.set("username", xCfg.xPppoa.sUsername);
        xSection.setSecret("password", xCfg.xPppoa.sPassword);
        xSection.set("vci", xCfg.xPppoa.sVci, 6);
        xSection.set("vpi", xCfg.xPppoa.sVpi);
        xSection.set("encaps", xCfg.xPppoa.sEncaps);
        xSection.setMetric(xCfg.sMetric);
        xSection.set("mtu", xCfg.sMtu);
    }
    xSection.setSteering();
    return xSection.commit();
}

int writeConnection(Str uci_section, Str sAddrType, const IfaceCfg& xCfg, bool bL1LinkEnabled)
{
    if (sAddrType == kAddrTypeStatic)
        return sl_setConfigStatic(uci_section, xCfg, bL1LinkEnabled);
    if (sAddrType == kAddrTypeDhcp)
        return sl_setConfigDhcp(uci_section, xCfg, bL1LinkEnabled);
    if (sAddrType == kAddrTypePppoe)
        return sl_setConfigPPPoE(uci_section, xCfg, bL1LinkEnabled);
    return sAddrType == kAddrTypePppoa ? sl_setConfigPPPoA(uci_section, xCfg, bL1LinkEnabled) : -1;
}

int sl_setConfigBridgedAdd(Str uci_section, const IfaceCfg& xCfg, Str br_uci_section, Str br_ifnames,
                           bool bL1LinkEnabled)
{
    const UciSection xSection = openSection(uci_section, xCfg, bL1LinkEnabled);
    if (bL1LinkEnabled) {
        createBridged(xSection, xCfg);
        UciSection(br_uci_section).set("ifname", br_ifnames);
    }
    xSection.setSteering();
    // A MACVLAN on eth1 that joins a further bridge takes an address from that bridge's range.
    if (bL1LinkEnabled && xCfg.sIfname.startsWith("eth1_") && br_uci_section.size() > Str(kLanSection).size())
        UciSection(Value::format("eth1%s", uci_section.c_str()))
            .setNextMacaddr(Value::format("zqv%s", br_uci_section.c_str()));
    return xSection.commit();
}

int sl_setConfigBridgedInit(Str uci_section, const IfaceCfg& xCfg, bool bL1LinkEnabled)
{
    const UciSection xSection = openSection(uci_section, xCfg, bL1LinkEnabled);
    if (bL1LinkEnabled)
        createBridged(xSection, xCfg);
    xSection.setSteering();
    return xSection.commit();
}

int tavik_sl_setConfigMobile(Str uci_section, const IfaceCfg& xCfg, bool bL1LinkEnabled)
{
    const DbList xCellular = readSubtree("Device.Cellular.");
    if (!xCellular)
        return -1;
    const UciSection xSection = openSection(uci_section, xCfg, bL1LinkEnabled);
    if (!xCellular.isRead()) {
        xSection.commit();
        return -1;
    }

    if (bL1LinkEnabled) {
        createInterface(xSection, "wwan");
        xSection.setMetric(xCfg.sMetric);
        xSection.set("ifname", xCfg.sIfname);
    }
    xSection.setSteering();
    if (bL1LinkEnabled) {
        for (Object xObj : xCellular)
            setCellularOptions(xSection, xObj);
    }
    return xSection.commit();
}
