// The shipped library with its own machine layer. The paths in the bodies are those of the private root.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "machine/uci_file.h"
#include "private_root.h"

using namespace testing;
namespace fs = std::filesystem;

namespace {

constexpr const char* kNetworkConfig = "/etc/config/network";

template <class... Arguments>
auto Ran(Arguments... xArguments)
{
    return Contains(ElementsAre(xArguments...));
}

sim::Fields uci(std::string_view sName)
{
    for (const sim::ConfigSection& xSection : sim::parseUci(sim::readTextFile(kNetworkConfig))) {
        if (xSection.sName == sName)
            return xSection.aOptions;
    }
    return {};
}

void boot(sim::Host& xHost)
{
    xHost.init();
    xHost.notify(NOTIFY_IFACE_REGISTRATION, sim::standardHardware());
    std::ofstream("/tmp/init_done").flush();
}

void checkInit(sim::Host& xHost)
{
    EXPECT_EQ(xHost.init().nResult, 0);
    EXPECT_THAT(takeCalls(), AllOf(Ran("br2684ctld"), Ran("procd", "start", "netifd"),
                                   Ran("ln", "-sf", "/tmp/resolv.conf.auto", "/etc/resolv.conf"),
                                   Ran("route", "-n"), Ran("quagga", "stop")));
    EXPECT_THAT(sim::readTextFile(kNetworkConfig), Not(HasSubstr("stale")));
    EXPECT_EQ(fs::status(kNetworkConfig).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(uci("loopback")["ipaddr"], "127.0.0.1");
    EXPECT_EQ(sim::readTextFile("/proc/sys/net/ipv4/conf/all/arp_ignore"), "1\n");
    EXPECT_THAT(sim::readTextFile("/opt/korven/etc/dnsrelay.conf"),
                HasSubstr("listen-address=192.168.1.1\n"));
    EXPECT_EQ(xHost.platform().unTimerPeriod, 30U);
}

void checkRegistration(sim::Host& xHost)
{
    EXPECT_EQ(xHost.notify(NOTIFY_IFACE_REGISTRATION, sim::standardHardware()).nResult, 0);
    EXPECT_THAT(takeCalls(), Ran("ubus", "call", "network", "reload"));
    EXPECT_EQ(uci("lan")["ifname"], "eth0_1 eth0_2 eth0_3 eth0_4");
    EXPECT_EQ(uci("lan")["ipaddr"], "192.168.1.1");
    EXPECT_EQ(uci("wan2")["ifname"], "eth1");
    EXPECT_EQ(uci("wan2")["proto"], "dhcp");
}

void checkLease(sim::Host& xHost)
{
    const sim::Outcome xLease = xHost.notify(
        NOTIFY_NETIFD_IPADDRESS_ADD,
        sim::fields("conn_ifname=eth1 connname=wan2 ipaddr=203.0.113.17 prefix=24 nexthop=203.0.113.1"));
    EXPECT_EQ(xLease.nResult, 0);
    EXPECT_EQ(xLease.sent(NOTIFY_DEFAULT_WAN_UP)["subnetmask"], "255.255.255.0");
    EXPECT_EQ(xHost.value("Device.IP.Interface.2.IPv4Address.1.IPAddress"), "203.0.113.17");
    EXPECT_THAT(sim::readTextFile("/proc/tavik_cmd"), HasSubstr("set_ipv4 eth1 203.0.113.17"));
    EXPECT_THAT(sim::readTextFile("/proc/sys/net/ipv4/ip_forward"), StartsWith("1"));
    EXPECT_THAT(takeCalls(), Ran("killall", "tavik_ppp_ondemand.sh"));
}

TEST(RealShellTest, RunsFromInitThroughALeaseToUninit)
{
    inPrivateRoot([](sim::Host& xHost) {
        checkInit(xHost);
        checkRegistration(xHost);
        std::ofstream("/tmp/init_done").flush();
        checkLease(xHost);
        EXPECT_EQ(xHost.uninit().nResult, 0);
        EXPECT_EQ(xHost.platform().unTimerPeriod, std::nullopt);
        EXPECT_THAT(xHost.takeReplyErrors(), IsEmpty());
    });
}

struct Attack {
    const char* psName;
    // Follows a good value.
    std::string sText;
    // The quotes that it breaks out of.
    std::string sQuote = "";

    friend void PrintTo(const Attack& xAttack, std::ostream* pxOut) { *pxOut << xAttack.psName; }
};

const Attack kAttacks[] = {
    {"Semicolon", ";intruder;"},           {"Pipe", "|intruder "},
    {"Background", "&intruder "},          {"LineBreak", "\nintruder\n"},
    {"Substitution", "$(intruder)"},       {"Backquotes", "`intruder`"},
    {"SingleQuote", "'$(intruder)'", "'"}, {"DoubleQuote", "\"|intruder;: \"", "\""},
};

class MetacharacterTest : public TestWithParam<Attack> {
protected:
    static std::string hostile(const std::string& sGood) { return sGood + GetParam().sText; }

    // The values of "a=1 b=2", with the attack after that of sName.
    static sim::Fields hostile(std::string_view sFields, std::string_view sName)
    {
        sim::Fields aFields = sim::fields(sFields);
        for (sim::Field& xField : aFields) {
            if (xField.sName == sName)
                xField.sValue = hostile(xField.sValue);
        }
        return aFields;
    }

    static std::vector<sim::Words> takeHarmlessCalls(std::string_view sWhat)
    {
        std::vector<sim::Words> aCalls = takeCalls();
        EXPECT_THAT(aCalls, Each(ResultOf([](const sim::Words& asCall) { return asCall[0]; }, Ne(kIntruder))))
            << "through " << sWhat;
        return aCalls;
    }
};

INSTANTIATE_TEST_SUITE_P(Attacks, MetacharacterTest, ValuesIn(kAttacks), PrintToStringParamName());

TEST_P(MetacharacterTest, QosClassArrivesAsOneArgument)
{
    inPrivateRoot([](sim::Host& xHost) {
        // The attack does work on a command that is put together without care.
        xHost.platform().runCommand("uci " + GetParam().sQuote + hostile("UBR") + GetParam().sQuote);
        ASSERT_THAT(takeCalls(), Ran(kIntruder));

        xHost.database().store(
            "Device.ATM.Link.1",
            sim::fields("Enable=true LinkType=EoA DestinationAddress=8/35 Encapsulation=LLC"));
        xHost.database().store("Device.ATM.Link.1.QoS",
                               {{"QoSClass", hostile("UBR")}, {"PeakCellRate", hostile("9")}});
        xHost.notify(NOTIFY_ATM_IFACE_CREATE);
        const std::string sQos = hostile("UBR") + ",aal5:max_pcr=" + hostile("9") + ',';
        EXPECT_THAT(takeHarmlessCalls("QoS"),
                    Contains(sim::Words{"br2684ctl", "-b", "-p", "1", "-c", "0", "-e", "0", "-q", sQos, "-a",
                                        "8.35", "-s", "65536"}));
    });
}

// Starts the gateway, and makes the requests whose commands hold stored texts.
void useStoredTexts(sim::Host& xHost)
{
    boot(xHost);
    xHost.modify(WEB, {{"Device.Bridging.Bridge.1", OBJ_MODIFY,
                        sim::fields("X_KORVEN_COM_BridgeMembers=eth0_1,eth0_2")}});
    xHost.modify(WEB, {{"Device.X_TAVIK_Multi_Bridge.Bridge.1", OBJ_MODIFY,
                        xHost.database().values("Device.X_TAVIK_Multi_Bridge.Bridge.1")}});
    xHost.notify(NOTIFY_AUTOWAN_DIAGNOSTICS,
                 sim::fields("mode=ETH proto=PPPoE vlanid=7 username=a password=b defaultroute=1"));
    // A stored PPP connection gets its static address when it is brought up.
    xHost.database().forgetVolatile();
    boot(xHost);
}

TEST_P(MetacharacterTest, StoredTextsRunNothing)
{
    // Each of the values but the switches is attacked in turn. The WAN is static, so that its name server
    // goes to `uci`.
    static constexpr std::pair<const char*, const char*> kStored[] = {
        {"Device.IP.Interface.2", "Name=eth1"},
        {"Device.IP.Interface.2.IPv4Address.1",
         "AddressingType=Static IPAddress=203.0.113.9 SubnetMask=255.255.255.0"},
        {"Device.DNS.Client.Server.1",
         "Enable=1 Type=Static Interface=Device.IP.Interface.2. DNSServer=192.0.2.53"},
        {"Device.DNS.Client.Server.2",
         "Enable=1 Type=Static Interface=Device.IP.Interface.2. DNSServer=2001:db8::53/6"},
        {"Device.X_KORVEN_COM_NwHardware.WANConnection.1", "UciSection=wan2"},
        {"Device.X_KORVEN_COM_NwHardware.LANConnection.1", "UciSection=lan"},
        {"Device.X_TAVIK_CurrentNetwork",
         "Ipv4Mode=static PppStaticAddress=198.51.100.7 PppStaticDNS1=192.0.2.1"},
        {"Device.X_TAVIK_Multi_Bridge", "Enable=true"},
        {"Device.X_TAVIK_Multi_Bridge.Bridge.1", "Name=tv VLANID=20 Priority=5"},
    };
    inPrivateRoot([](sim::Host& xHost) {
        const auto fnReset = [&xHost] {
            xHost.database() = sim::Database();
            xHost.database().load(sim::factoryDatabase());
            for (const auto& [psPath, psValues] : kStored)
                xHost.database().store(psPath, sim::fields(psValues));
            fs::remove("/tmp/init_done");
        };

        // Good values do reach the commands.
        fnReset();
        useStoredTexts(xHost);
        EXPECT_THAT(takeCalls(),
                    AllOf(Ran("uci", "add_list", "network.wan2.dns=192.0.2.53"), Ran("ifup", "lan"),
                          Ran("vconfig", "set_egress_map", "eth1.20", "0", "5")));
        EXPECT_THAT(sim::readTextFile("/etc/ppp/options"), HasSubstr("198.51.100.7:\n"));

        for (const auto& [psPath, psValues] : kStored) {
            for (const std::string& sName : sim::fields(psValues).names()) {
                if (sName == "Enable" || sName.ends_with("Type"))
                    continue;
                fnReset();
                xHost.database().store(psPath, hostile(psValues, sName));
                useStoredTexts(xHost);
                takeHarmlessCalls(psPath + ('.' + sName));
            }
        }
        // pppd would run an option such as "connect".
        EXPECT_THAT(sim::readTextFile("/etc/ppp/options"), Not(HasSubstr(kIntruder)));
    });
}

TEST_P(MetacharacterTest, NotificationsRunNothing)
{
    static constexpr std::pair<uint32_t, const char*> kNotifications[] = {
        {NOTIFY_NETIFD_IPADDRESS_ADD, "conn_ifname=eth1 connname=wan2 ipaddr=192.168.1.50 prefix=24 "
                                      "nexthop=192.168.1.254 dns1=192.0.2.53 ip6addr=2001:db8::1/6"},
        {NOTIFY_NETIFD_IPADDRESS_DEL, "conn_ifname=eth1 connname=wan2"},
        {NOTIFY_IPV6_PREFIX_UPDATE, "conn_ifname=eth1 prefix=2001:db8::/6 origin=Static"},
        {NOTIFY_TAVIK_LED_SET, "event=dryrun_on"},
        {NOTIFY_MWAN_INFO, "policy=FailOver conn_name=wan2 mwan_id=1 member_id=1 oper=1"},
        {NOTIFY_MWAN_DEFWAN_CHANGE_REQ, "mwan_name=MWAN1 new_defwan_connname=wan2 new_defwan_status=up"},
        {NOTIFY_AUTOWAN_DIAGNOSTICS, "mode=ETH proto=PPPoE vlanid=7 username=a password=b"},
        {NOTIFY_AUTOWAN_DIAGNOSTICS, "mode=ATM proto=DHCP vpi=8 vci=35 encap=LLC linktype=EoA"},
        {NOTIFY_IFACE_REGISTRATION, "Type=WAN Enable=true LinkEnable=true Mode=ETH Ifname=eth1 "
                                    "L1ObjectName=Device.Ethernet.Interface.5."},
    };
    inPrivateRoot([](sim::Host& xHost) {
        boot(xHost);
        for (const auto& [unId, psPayload] : kNotifications) {
            EXPECT_EQ(xHost.notify(unId, sim::fields(psPayload)).nResult, 0) << psPayload;
            for (const std::string& sKey : sim::fields(psPayload).names()) {
                xHost.notify(unId, hostile(psPayload, sKey));
                takeHarmlessCalls(sim::notificationName(unId) + ' ' + sKey);
            }
        }
        // What they left in the database is used at the next start.
        xHost.database().forgetVolatile();
        boot(xHost);
        takeHarmlessCalls("the next start");
    });
}

} // namespace
