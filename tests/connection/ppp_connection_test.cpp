/*
 * Boots a simulated gateway with a PPPoE WAN and checks the UCI section and the pppd options file
 * that a start leaves. SetUp fills the database and the options file before boot. Each case then
 * goes through startWith, directly or by way of startOnNetwork, which takes the link down, applies
 * the changes and brings it up again. Stored values outlast a start, so later steps of a case
 * build on earlier ones.
 */
#include <syslog.h>

#include "connection/stored_wan.h"

using namespace testing;

namespace {

const std::string kBaseOptions = "noipdefault\nmaxfail 0\n";

// The connection under test is the second PPP interface.
class PppStartTest : public BothDotsTest {
protected:
    void SetUp() override
    {
        run("store Device.PPP.Interface.1 Name=pppoe-other MaxMRUSize=576");
        storeWan(db(), {.sName = "pppoe-wan2", .sDevice = "eth1", .sAddrType = "X_KORVEN_COM_PPPoE"});
        gw.files().write("/etc/ppp/options", kBaseOptions);
        boot();
    }

    // The connection's section when it starts anew after these changes.
    sim::Fields startWith(const std::string& sChanges)
    {
        // The changes go in while the link is down, so the start that follows is the first to see
        // them. Dropping the records in between keeps the teardown's log lines out of what a case
        // looks up afterwards.
        run("notify WAN_MODE_CHANGE Type=WAN Mode=ETH LinkEnable=false\n" + sChanges);
        gw.clearRecords();
        run("notify WAN_MODE_CHANGE Type=WAN Mode=ETH LinkEnable=true");
        return gw.uci("wan2");
    }

    sim::Fields startOnNetwork(const std::string& sValues)
    {
        return startWith("store Device.X_TAVIK_CurrentNetwork " + sValues);
    }

    std::string pppdOptions() const { return gw.files().read("/etc/ppp/options"); }
};
SL_BOTH_DOTS(PppStartTest);

TEST_P(PppStartTest, TheMtuIsItsOwnWithinWhatTheLanLeaves)
{
    // With no MRU of its own the connection gets the LAN's MTU less the 8 bytes of PPPoE, 1500 - 8
    // = 1492. That is also the upper limit, so 1493 is cut to 1492, while 63 is raised to the
    // floor of 64.
    for (const auto& [sMru, psMtu] :
         {std::pair<std::string, const char*>{"", "1492"}, {"1400", "1400"}, {"1493", "1492"}, {"63", "64"}})
        EXPECT_EQ(startWith("store Device.PPP.Interface.2 MaxMRUSize=" + sMru)["mtu"], psMtu) << sMru;

    EXPECT_EQ(
        startWith("store Device.PPP.Interface.2 MaxMRUSize=\n write /sys/class/net/eth0_1/mtu 9000")["mtu"],
        "8992");
    EXPECT_THAT(startWith("remove /sys/class/net/eth0_1/mtu").names(),
                AllOf(Contains("proto"), Not(Contains("mtu"))));
}

TEST_P(PppStartTest, DialsOnDemandAsTheFirstInterfaceSays)
{
    run("store Device.PPP.Interface.2 ConnectionTrigger=ondemand IdleDisconnectTime=9");
    // An idle time of 5 becomes 300, 5 times 60. It comes from interface 1, as the 9 stored for
    // interface 2 would give 540. The second and third rows still have the first row's trigger, so
    // only the idle time rules them out.
    for (const auto& [sValues, psDemand] :
         {std::pair<std::string, const char*>{"ConnectionTrigger=ondemand IdleDisconnectTime=5", "300"},
          {"IdleDisconnectTime=0", ""},
          {"IdleDisconnectTime=-5", ""},
          {"ConnectionTrigger=AlwaysOn IdleDisconnectTime=5", ""}})
        EXPECT_EQ(startWith("store Device.PPP.Interface.1 " + sValues)["demand"], psDemand) << sValues;
}

TEST_P(PppStartTest, KeepaliveNeedsAnIntervalAndACount)
{
    for (const std::string sValues : {"LCPEcho=0 LCPEchoRetry=3", "LCPEcho=30 LCPEchoRetry="})
        EXPECT_THAT(startWith("store Device.PPP.Interface.2 " + sValues).names(),
                    AllOf(Contains("proto"), Not(Contains("keepalive"))));
}

TEST_P(PppStartTest, ADisabledInterfaceStaysDownEvenAsTheDefaultWan)
{
    EXPECT_THAT(startWith("store Device.PPP.Interface.2 Enable=0"), IsEmpty());
    EXPECT_TRUE(gw.logged("Not able to bring up wan2 [pppoe-wan2]"));
}

TEST_P(PppStartTest, AStaticAddressIsOneLineOfThePppdOptionsWhileItLasts)
{
    startOnNetwork("Ipv4Mode=static PppStaticAddress=203.0.113.9");
    EXPECT_EQ(pppdOptions(), kBaseOptions + "203.0.113.9:\n");

    startOnNetwork("PppStaticAddress=203.0.113.10");
    EXPECT_EQ(pppdOptions(), kBaseOptions + "203.0.113.10:\n");

    EXPECT_FALSE(startOnNetwork("Ipv4Mode=dynamic").has("peerdns"));
    EXPECT_EQ(pppdOptions(), kBaseOptions);
    EXPECT_FALSE(gw.files().exists("/etc/ppp/org_options"));
}

TEST_P(PppStartTest, TheAddressLineNeedsNoFileAndNoLineEndBeforeIt)
{
    for (const std::string sBase : {"", "maxfail 0"}) {
        SCOPED_TRACE(sBase);
        gw.files().remove("/etc/ppp/options");
        if (!sBase.empty())
            gw.files().write("/etc/ppp/options", sBase);

        startOnNetwork("Ipv4Mode=static PppStaticAddress=203.0.113.9");
        startOnNetwork("PppStaticAddress=203.0.113.10");
        // A base without a line end gets one before the address. Going back to dynamic must take
        // that away again, so that the file ends as it began.
        EXPECT_EQ(pppdOptions(), sBase + (sBase.empty() ? "" : "\n") + "203.0.113.10:\n");
        startOnNetwork("Ipv4Mode=dynamic");
        EXPECT_EQ(pppdOptions(), sBase);
    }
}

TEST_P(PppStartTest, NothingButAnAddressReachesThePppdOptions)
{
    for (const std::string sAddress :
         {"", "connect /tmp/x #", "203.0.113.9\\nplugin /tmp/x.so", "203.0.113.9 noauth"}) {
        SCOPED_TRACE(sAddress);
        EXPECT_EQ(startOnNetwork("Ipv4Mode=static PppStaticAddress=\"" + sAddress + "\"")["proto"], "pppoe");
        // A refused address leaves one blank line in its place, and still only one after all four
        // starts.
        EXPECT_EQ(pppdOptions(), kBaseOptions + "\n");
        if (sAddress.empty())
            EXPECT_THAT(gw.log(LOG_ERR), IsEmpty());
        else
            EXPECT_THAT(gw.log(LOG_ERR), Contains(HasSubstr(sAddress.substr(0, 11))));
    }
}

TEST_P(PppStartTest, EitherStaticDnsServerIsEnough)
{
    for (const auto& [sValues, psDns] :
         {std::pair<std::string, const char*>{"PppStaticDNS1=9.9.9.9 PppStaticDNS2=1.1.1.1",
                                              "9.9.9.9 1.1.1.1"},
          {"PppStaticDNS1=9.9.9.9 PppStaticDNS2=", "9.9.9.9"},
          {"PppStaticDNS1= PppStaticDNS2=2001:0db8:1111:2222:3333:4444:5555:6666",
           "2001:0db8:1111:2222:3333:4444:5555:6666"},
          {"PppStaticDNS1= PppStaticDNS2=", ""}}) {
        const sim::Fields aSection = startOnNetwork("Ipv4Mode=static " + sValues);
        EXPECT_EQ(aSection["dns"], psDns);
        EXPECT_EQ(aSection["peerdns"], "1");
    }
}

} // namespace
