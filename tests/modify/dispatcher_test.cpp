/*
 * Plays whole requests on a simulated gateway and checks which of their objects decides the
 * outcome and whether the objects behind it are still reached. Requests go in either through
 * gw.call, with operation flags, origin and records given directly, or as script text whose first
 * word names the origin. A test judges the outcome by its result, the commands and messages it
 * caused, and the UCI text, often against a snapshot taken just before the request.
 */
#include "modify/requests.h"

namespace {

using namespace requests;

class ModifyDispatchTest : public BothDotsTest {
protected:
    ModifyDispatchTest() { boot(); }
};
SL_BOTH_DOTS(ModifyDispatchTest);

TEST_P(ModifyDispatchTest, ABridgeEndsTheRequestWhereverItStands)
{
    // The delete stands first, yet the bridge's add is the one announced and wan2 survives, so the
    // bridge wins over the order of the objects.
    const sim::Outcome xOutcome = gw.call(
        SL_OP_MODIFY, WEB, sim::records("delete Device.IP.Interface.2\nadd Device.Bridging.Bridge.2"));
    EXPECT_THAT(xOutcome.sentIds(), testing::ElementsAre(NOTIFY_BRIDGE_ADD));
    EXPECT_EQ(gw.uciType("wan2"), "interface");
}

TEST_P(ModifyDispatchTest, SomeRequestsHaveNothingToApply)
{
    const std::string sUci = gw.uciText();
    // The third case puts an interface change behind a route, and the last adds SL_OP_NOTIFY to
    // the operation. Both must still succeed without a command.
    const struct {
        uint32_t unOps;
        uint32_t unFrom;
        const char* psObjects;
    } axCases[] = {
        {SL_OP_MODIFY, WEB, "set Device.ATM.Link.1.QoS QoSClass=CBR"},
        {SL_OP_MODIFY, TOLVD, "set Device.X_TAVIK_LedStatus LedStatus=1"},
        {SL_OP_MODIFY, WEB,
         "add Device.Routing.Router.1.IPv4Forwarding.9 StaticRoute=true DestIPAddress=10.9.0.0 "
         "DestSubnetMask=255.255.0.0 GatewayIPAddress=192.168.1.9\nset Device.IP.Interface.2 Enable=true"},
        {SL_OP_MODIFY | SL_OP_NOTIFY, TR69, "set Device.IP.Interface.2 Enable=false"},
    };
    for (const auto& xCase : axCases) {
        const sim::Outcome xOutcome = gw.call(xCase.unOps, xCase.unFrom, sim::records(xCase.psObjects));
        EXPECT_EQ(xOutcome.nResult, 0) << xCase.psObjects;
        EXPECT_THAT(xOutcome.asCommands, testing::IsEmpty()) << xCase.psObjects;
        EXPECT_EQ(gw.uciText(), sUci) << xCase.psObjects;
    }
}

TEST_P(ModifyDispatchTest, DnsValuesAreCheckedBeforeAnyHandler)
{
    // The value "name" is no address. It is refused behind a WAN add and also before a bridge's
    // add, which otherwise decides wherever it stands.
    const std::string sBadServer = "add Device.DNS.Client.Server Enable=1 DNSServer=name\n";
    expectNoEffect(gw, Wan{"DHCP", kPtm}.add() + sBadServer, -217);
    expectNoEffect(gw, "web\n" + sBadServer + "add Device.Bridging.Bridge", -217);

    run("host\nset Device.DNS.Relay Enable=1\nset Device.IP.Interface.1.IPv4Address.1 IPAddress=10.0.0.1");
    EXPECT_EQ(gw.uci("lan")["ipaddr"], "10.0.0.1");
}

TEST_P(ModifyDispatchTest, TheFirstObjectWithAHandlerEndsTheRequest)
{
    // The flag says whether the object ends the request. With true, the delete behind it is not
    // reached and the result stays 0; with false, it is reached and gives -1.
    const std::pair<std::string, bool> aCases[] = {
        {"set Device.ATM.Link.1.QoS QoSClass=CBR", false},
        {"set Device.PPP.Interface.1.PPPoE ACName=isp", false},
        {"add Device.DHCPv4.Client.9", false},
        {"set Device.X_TAVIK_MacClone Enable=1", true},
        {"set Device.Routing.Router.1 Enable=true", true},
    };
    for (const auto& [sFirst, bEnds] : aCases) {
        const sim::Outcome xOutcome =
            gw.call(SL_OP_MODIFY, WEB, sim::records(sFirst + "\ndelete Device.IP.Interface.1"));
        // Deleting the primary LAN fails, if it is reached.
        EXPECT_EQ(xOutcome.nResult, bEnds ? 0 : -1) << sFirst;
    }
}

TEST_P(ModifyDispatchTest, AnyDeletionRenewsRip)
{
    constexpr const char* psRipFile = "/etc/quagga/ripd.conf";
    run("store Device.Routing.RIP Enable=true");
    // Removed first, so that the file can exist afterwards only if the deletion of an unrelated
    // DHCP client wrote it again.
    gw.files().remove(psRipFile);
    EXPECT_EQ(run("web delete Device.DHCPv4.Client.1").nResult, 0);
    EXPECT_TRUE(gw.files().exists(psRipFile));
}

TEST_P(ModifyDispatchTest, ALaterDeletionDoesNotHideAFailure)
{
    run(Wan{"DHCP", "EoA"}.add() + "store Device.Routing.Router.1.IPv4Forwarding.20 StaticRoute=true");
    // Set after the add, which needs the tool to succeed. The WAN's removal then fails, and the
    // route's deletion behind it must not turn the result back to 0.
    gw.platform().aExitStatuses["br2684ctl"] = 255;
    EXPECT_EQ(run(Wan{"DHCP", "EoA"}.remove() + "delete Device.Routing.Router.1.IPv4Forwarding.20").nResult,
              -1);
}

TEST_P(ModifyDispatchTest, MacCloneIsAnsweredByNameAndAppliesNothing)
{
    const std::string sUci = gw.uciText();
    const sim::Outcome xChange = run("web set Device.X_TAVIK_MacClone Enable=1 MacAddress=02:00:00:00:00:01");
    const sim::Fields& aValues = xChange.aReply.at(0).aValues;
    // The reply repeats both pairs behind the request's own, so the whole list is compared; a
    // lookup by name could not show the repetition.
    EXPECT_EQ(aValues,
              sim::fields("Enable=1 MacAddress=02:00:00:00:00:01 Enable=1 MacAddress=02:00:00:00:00:01"));
    EXPECT_EQ(aValues.back().unId, 0);
    EXPECT_EQ(gw.uciText(), sUci);
}

} // namespace
