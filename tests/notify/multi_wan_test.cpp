/*
 * Checks how two events treat wan2, the default WAN at the start, and wan8. Event 125 lists
 * members of multi-WAN groups and sets their metrics and description tags; event 128 asks to move
 * the default route within a group. A member's metric is its group id followed by its member id,
 * while the default WAN has 0 and another WAN in no group has 999. A derived fixture starts from a
 * restart that left wan8 without a uci section.
 */
#include "support/uci_faults.h"
#include "transcript.h"

namespace {

using namespace transcript;
using testing::ElementsAre;
using testing::IsEmpty;

// Each conn_name begins a new member, and the fields up to the next one belong to it. The leading
// space lets the text follow a policy or an event id.
const std::string kEthernetFirst =
    " conn_name=wan2 mwan_id=1 member_id=1 oper=1 conn_name=wan8 mwan_id=1 member_id=2 oper=1";
const std::string kDslFirst =
    " conn_name=wan2 mwan_id=1 member_id=2 oper=1 conn_name=wan8 mwan_id=1 member_id=1 oper=1";
const std::string kDslAddress = "Device.IP.Interface.8.IPv4Address.1";
const std::string kMoved =
    "87 old_connname=wan2 old_conn_ifname=eth1 old_mappingobj=Device.IP.Interface.2. "
    "new_connname=wan8 new_conn_ifname=ptm0_wan8 new_mappingobj=Device.IP.Interface.8. "
    "new_wanstatus=";
const std::string kOldDefault = "set Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=false";
const std::string kNewDefault = "set Device.IP.Interface.8 X_KORVEN_COM_DefaultGateway=true";
constexpr const char* kReload = "ubus call network reload";

// The default WAN is wan2, on Ethernet; wan8 is on the VDSL line.
class MultiWanTest : public BothDotsTest {
protected:
    void SetUp() override
    {
        boot();
        ASSERT_EQ(run(R"(web
            add Device.IP.Interface Alias=dsl Enable=true LowerLayers=Device.Ethernet.Link.dsl
            add Device.DHCPv4.Client Enable=true Interface=Device.IP.Interface.dsl
            add Device.Ethernet.Link Alias=dsl Enable=true LowerLayers=Device.PTM.Link.1.)")
                      .nResult,
                  0);
    }

    Lines metrics() const { return {gw.uci("wan2")["metric"], gw.uci("wan8")["metric"]}; }
    std::string dslDescription() const { return value(kDslAddress + ".X_KORVEN_COM_Description"); }

    // Serves requests that are ignored, with result 0, and those refused, with -1: in either case
    // nothing is replied, sent, run or written.
    void expectNoEffect(const std::string& sEvent, int nResult)
    {
        SCOPED_TRACE(sEvent);
        const std::string sUci = gw.uciText();
        const sim::Outcome xOutcome = run(sEvent);
        EXPECT_EQ(xOutcome.nResult, nResult);
        EXPECT_THAT(xOutcome.aReply, IsEmpty());
        EXPECT_THAT(xOutcome.aSent, IsEmpty());
        EXPECT_THAT(xOutcome.asCommands, IsEmpty());
        EXPECT_EQ(gw.uciText(), sUci);
    }
};
SL_BOTH_DOTS(MultiWanTest);

TEST_P(MultiWanTest, GivesAMemberItsMetricAndTagAndTakesThemBack)
{
    const sim::Outcome xJoined = run("notify 125 policy=FailOver" + kEthernetFirst);
    EXPECT_EQ(xJoined.nResult, 0);
    EXPECT_THAT(xJoined.aSent, IsEmpty());
    EXPECT_THAT(xJoined.asCommands, ElementsAre(kReload, kReload));
    // As member 1 of group 1, wan2 would have 11, but the default keeps 0. wan8 is member 2, hence
    // 12.
    EXPECT_THAT(metrics(), ElementsAre("0", "12"));
    EXPECT_EQ(dslDescription(), "PTM WAN, Proto: DHCP [MWAN1:member2]");

    run("notify 125 conn_name=wan8 mwan_id=3 member_id=4 oper=1");
    EXPECT_THAT(metrics(), ElementsAre("0", "34"));
    EXPECT_EQ(dslDescription(), "PTM WAN, Proto: DHCP [MWAN3:member4]");

    // These ids would give 10020, which has five digits, so the metric stays 34.
    run("notify 125 conn_name=wan8 mwan_id=100 member_id=20 oper=1");
    EXPECT_THAT(metrics(), ElementsAre("0", "34")) << "a metric has at most four digits";

    // oper=0 leaves the group: wan8 goes back to 999 and its tag is cut off, but wan2 is still the
    // default and keeps 0.
    run("notify 125 conn_name=wan2 oper=0 conn_name=wan8 oper=0");
    EXPECT_THAT(metrics(), ElementsAre("0", "999"));
    EXPECT_EQ(dslDescription(), "PTM WAN, Proto: DHCP");
}

// Start-up passed wan8 over, and MACVLAN has been switched off since its names were stored. Whatever takes
// wan8 into use then answers with the names of the device that it now lies on.
class PassedOverWanTest : public MultiWanTest {
protected:
    void SetUp() override
    {
        MultiWanTest::SetUp();
        // A failed ASSERT in the base SetUp ends that function alone, so this one has to stop by
        // itself.
        if (HasFatalFailure())
            return;
        run("restart\nboot\nstore Device.X_KORVEN_COM_NwHardware.WANGroup.2 MACVLAN=false");
        ASSERT_EQ(value("Device.X_KORVEN_COM_NwHardware.WANGroup.2.InterfaceName"), "ptm0");
        ASSERT_EQ(gw.uciType("wan8"), "");
    }

    // The uci section, both objects and the WANConnection entry must agree on ptm0; one left at
    // ptm0_wan8 would name a MACVLAN that is switched off.
    void expectTheNamesOfItsDevice()
    {
        EXPECT_EQ(gw.uci("wan8")["ifname"], "ptm0");
        EXPECT_EQ(value("Device.IP.Interface.dsl.Name"), "ptm0");
        EXPECT_EQ(value("Device.Ethernet.Link.dsl.Name"), "ptm0");
        EXPECT_THAT(db().values("Device.X_KORVEN_COM_NwHardware.WANConnection.2"),
                    HasFields("ConnectionName=ptm0 ConnInterfaceName=ptm0"));
    }
};
SL_BOTH_DOTS(PassedOverWanTest);

TEST_P(PassedOverWanTest, AMemberGetsTheNamesOfItsDevice)
{
    EXPECT_EQ(run("notify MWAN_INFO policy=FailOver" + kEthernetFirst).nResult, 0);
    expectTheNamesOfItsDevice();
}

// The names join the web's own change of that interface in its request.
TEST_P(PassedOverWanTest, ANewDefaultWanGetsTheNamesOfItsDevice)
{
    EXPECT_EQ(run("web set Device.IP.Interface.dsl X_KORVEN_COM_DefaultGateway=true").nResult, 0);
    expectTheNamesOfItsDevice();
    EXPECT_EQ(gw.uci("wan8")["metric"], "0");
    EXPECT_EQ(value("Device.IP.Interface.dsl.X_KORVEN_COM_DefaultGateway"), "true");
    EXPECT_EQ(value("Device.IP.Interface.2.X_KORVEN_COM_DefaultGateway"), "false");
}

TEST_P(MultiWanTest, TellsItsTagFromTheUsersBrackets)
{
    // The user's text ends in brackets too, and when wan8 leaves, the tag alone may be cut. In
    // between, wan8 becomes the default as member 1 and wan2 takes it back, which leaves wan8 with
    // 11.
    db().store(kDslAddress, {{"X_KORVEN_COM_Description", "Office [fibre]"}});
    run("notify 125 policy=FailOver" + kDslFirst);
    run("notify 128 mwan_name=MWAN1 new_defwan_connname=wan2");
    EXPECT_THAT(metrics(), ElementsAre("0", "11"));

    run("notify 125 conn_name=wan8 oper=0");
    EXPECT_EQ(dslDescription(), "Office [fibre]");
}

TEST_P(MultiWanTest, GivesNoMemberTheMetricOfTheDefault)
{
    // Ids 0 and 0 would join to metric 0, a second default; wan8 keeps 999, and still does after a
    // restart.
    run("notify 125 conn_name=wan8 mwan_id=0 member_id=0 oper=1");
    EXPECT_THAT(metrics(), ElementsAre("0", "999"));
    run("restart\nboot");
    EXPECT_THAT(metrics(), ElementsAre("0", "999"));
}

TEST_P(MultiWanTest, ShortensALongDescriptionAndNotItsTag)
{
    const std::string sTag = " [MWAN1:member2]";
    db().store(kDslAddress, {{"X_KORVEN_COM_Description", std::string(120, 'x')}});
    run("notify 125" + kEthernetFirst);
    // The limit is 127 characters. The tag has 16, so 111 of the 120 stay in front of it.
    EXPECT_EQ(dslDescription(), std::string(127 - sTag.size(), 'x') + sTag);
}

TEST_P(MultiWanTest, GivesTheDefaultRouteToTheFirstMemberOfAFailoverGroup)
{
    // A host that has no Status for it yet.
    run("store Device.IP.Interface.8 Status=");
    // wan8 is member 1 here, so it takes the default route from wan2; its empty Status is told as
    // Down.
    const sim::Outcome xJoined = run("notify 125 policy=FailOver" + kDslFirst);

    EXPECT_EQ(xJoined.nResult, 0);
    EXPECT_THAT(sent(xJoined), ElementsAre("137 event=net_down", kMoved + "Down"));
    EXPECT_THAT(
        reply(xJoined),
        ElementsAre(
            kOldDefault, kNewDefault,
            "set Device.IP.Interface.2.IPv4Address.1 X_KORVEN_COM_Description=ETH WAN, Proto: DHCP [MWAN1:member2]",
            "set " + kDslAddress + " X_KORVEN_COM_Description=PTM WAN, Proto: DHCP [MWAN1:member1]"));
    EXPECT_THAT(metrics(), ElementsAre("12", "0"));
}

TEST_P(MultiWanTest, LeavesTheDefaultRouteWhereItIsOtherwise)
{
    const std::string sSecond = "policy=FailOver conn_name=wan2 mwan_id=1 member_id=2 oper=1";
    // Each group misses one condition for a move: the policy, the present default as a member, a
    // first member that exists, or oper=1 for it. std::string around the second keeps the list
    // elements of one type, which the loop needs.
    for (const std::string& sGroup :
         {"policy=LoadBalance" + kDslFirst,
          std::string("policy=FailOver conn_name=wan8 mwan_id=1 member_id=1 oper=1"),
          sSecond + " conn_name=wan99 mwan_id=1 member_id=1 oper=1",
          sSecond + " conn_name=wan8 mwan_id=1 member_id=1"}) {
        SCOPED_TRACE(sGroup);
        const sim::Outcome xJoined = run("notify 125 " + sGroup);
        EXPECT_EQ(xJoined.nResult, 0);
        EXPECT_THAT(xJoined.aSent, IsEmpty());
        // wan8 gets 11 from the first group and keeps it in the later ones, as the gateway is not
        // reset between them.
        EXPECT_THAT(metrics(), ElementsAre("0", "11"));
        EXPECT_EQ(value("Device.IP.Interface.2.X_KORVEN_COM_DefaultGateway"), "true");
    }
}

TEST_P(MultiWanTest, ChangesNothingForMembersThatMakeNoSense)
{
    // oper=2 is invalid and refuses the whole event, including the two valid members before it. A
    // member without a name, or one that is no WAN, is passed over with 0.
    expectNoEffect("notify 125" + kDslFirst + " conn_name=wan8 oper=2", -1);
    expectNoEffect("notify 125 policy=FailOver mwan_id=1 member_id=1 oper=1", 0);
    expectNoEffect("notify 125 conn_name=lan mwan_id=1 member_id=1 oper=1", 0);
    EXPECT_THAT(gw.log(3), testing::Contains(testing::HasSubstr("member lan")));
}

TEST_P(MultiWanTest, MovesTheDefaultRouteWithinTheGroupOnRequest)
{
    run("notify 125 policy=FailOver" + kEthernetFirst + "\nstore Device.IP.Interface.8 Status=Up");

    const sim::Outcome xMoved =
        run("notify 128 mwan_name=MWAN1 new_defwan_connname=wan8 new_defwan_status=up");
    EXPECT_EQ(xMoved.nResult, 0);
    EXPECT_THAT(sent(xMoved), ElementsAre("137 event=net_up", kMoved + "Up"));
    EXPECT_THAT(reply(xMoved), ElementsAre(kOldDefault, kNewDefault));
    EXPECT_THAT(xMoved.asCommands, ElementsAre(kReload));
    EXPECT_THAT(metrics(), ElementsAre("11", "0"));

    run("notify 128 mwan_name=MWAN1 new_defwan_connname=wan2");
    EXPECT_THAT(metrics(), ElementsAre("0", "12"));
}

TEST_P(MultiWanTest, KeepsTheDefaultRouteAgainstAnyOtherRequest)
{
    // wan2 is the default and wan8 a member of group 1. Asking for the present default, another
    // group or an empty group name is ignored; within the group, a target that is unknown, no WAN
    // or missing is an error.
    run("notify 125" + kEthernetFirst);
    expectNoEffect("notify 128 mwan_name=MWAN1 new_defwan_connname=wan2", 0);
    expectNoEffect("notify 128 mwan_name=MWAN2 new_defwan_connname=wan8", 0);
    expectNoEffect("notify 128 mwan_name= new_defwan_connname=wan8", 0);
    expectNoEffect("notify 128 mwan_name=MWAN1 new_defwan_connname=wan99", -1);
    expectNoEffect("notify 128 mwan_name=MWAN1 new_defwan_connname=lan", -1);
    expectNoEffect("notify 128 mwan_name=MWAN1", -1);
}

TEST_P(MultiWanTest, FailsWhenAMetricIsNotWritten)
{
    // Lets the first write fail, then the second and so on, until a run gets through with no
    // failure. If that happens at once, nothing was tested, so the count must be above 1.
    for (size_t unWrite = 1; !HasFailure(); ++unWrite) {
        uciWrites().failAt(unWrite);
        const sim::Outcome xOutcome = run("notify 125 policy=FailOver" + kEthernetFirst);
        const bool bStruck = uciWrites().fired();
        uciWrites().failAt(0);
        if (!bStruck) {
            EXPECT_GT(unWrite, 1U) << "no write was made to fail";
            return;
        }
        EXPECT_EQ(xOutcome.nResult, -1) << "write " << unWrite;
    }
}

TEST_P(MultiWanTest, FailsWhenItsReplyIsCutShort)
{
    // wan2 is first here and stays the default, so the FailOver event below has a move to reply
    // with.
    run("notify 125" + kEthernetFirst);
    expectWholeReplyOrFailure(gw, 125, "policy=FailOver" + kDslFirst);
    expectWholeReplyOrFailure(gw, 128, "mwan_name=MWAN1 new_defwan_connname=wan8");
}

} // namespace
