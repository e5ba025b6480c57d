/*
 * Deletes an ATM link through the web interface and checks when its nas interface goes with it.
 * That depends on the link's type and name, and an Ethernet link that remains on the ATM link
 * makes the whole request fail.
 */
#include "modify/requests.h"

namespace {

using namespace requests;
using testing::Contains;
using testing::ElementsAre;

// Ends with a line break so that a test can append a second delete to the same request.
constexpr const char* kDeleteLink = "web\ndelete Device.ATM.Link.1\n";

class AtmLinkDeleteTest : public BothDotsTest {
protected:
    AtmLinkDeleteTest() { boot(); }
};
SL_BOTH_DOTS(AtmLinkDeleteTest);

TEST_P(AtmLinkDeleteTest, TheNasInterfaceGoesByTheLinksNameAndNotItsNumber)
{
    const std::string sUci = gw.uciText();
    gw.files().write("/etc/config/network", sUci + "config interface 'iface_nas12'\n");
    run("store Device.ATM.Link.1 LinkType=EoA Name=nas12");

    const sim::Outcome xDelete = run(kDeleteLink);
    EXPECT_EQ(xDelete.nResult, 0);
    ASSERT_GE(xDelete.asCommands.size(), 2U);
    // The 12 comes from the name nas12, although the link itself has number 1.
    EXPECT_EQ(xDelete.asCommands[0], "/usr/sbin/br2684ctl -k 12");
    EXPECT_EQ(xDelete.asCommands[1], "ubus call network reload");
    EXPECT_THAT(xDelete.sentIds(), ElementsAre(81));
    EXPECT_EQ(xDelete.sent(81)["iface_name"], "nas12");
    EXPECT_EQ(gw.uciText(), sUci);
}

TEST_P(AtmLinkDeleteTest, ALinkWithoutANasInterfaceTakesNoneAlong)
{
    // Each row lacks one condition: the type is not EoA, the name is not a nas name, it has no
    // number, or there is no name.
    for (const std::string sValues :
         {"LinkType=PPPoA Name=nas0", "LinkType=EoA Name=atm0", "LinkType=EoA Name=nas", "LinkType=EoA"}) {
        const sim::Outcome xDelete = run("store Device.ATM.Link.1 " + sValues + '\n' + kDeleteLink);
        EXPECT_EQ(xDelete.nResult, 0) << sValues;
        EXPECT_THAT(xDelete.asCommands, testing::Not(Contains(testing::HasSubstr("br2684ctl")))) << sValues;
        EXPECT_THAT(xDelete.aSent, testing::IsEmpty()) << sValues;
    }
}

TEST_P(AtmLinkDeleteTest, OnlyAnEthernetLinkThatStaysOnItKeepsIt)
{
    const std::string sDelete = kDeleteLink + std::string("delete Device.Ethernet.Link.20");
    run("store Device.ATM.Link.1 LinkType=EoA Name=nas0\n"
        "store Device.Ethernet.Link.20 LowerLayers=Device.ATM.Link.1.\n"
        "store Device.Ethernet.Link.21 LowerLayers=Device.ATM.Link.1");
    // Link 20 goes in the same request and does not count, but link 21 stays.
    EXPECT_EQ(expectNoEffect(gw, sDelete, -247).xRefusal, (sim::Refusal{-247, "Device.ATM.Link.1.", "", ""}));

    // ATM link 10 begins like link 1 and must not be taken for it.
    run("store Device.Ethernet.Link.21 LowerLayers=Device.ATM.Link.10");
    EXPECT_THAT(run(sDelete).asCommands, Contains("/usr/sbin/br2684ctl -k 0"));
}

} // namespace
