#include "support/gateway_test.h"

using namespace testing;

namespace {

const std::string kSwitch = "Device.X_TAVIK_Multi_Bridge";
const std::string kEntries = kSwitch + ".Bridge";

// The commands for these pairs of VLAN and priority.
std::vector<std::string> mapsOf(const std::vector<std::pair<int, int>>& aEntries)
{
    std::vector<std::string> asCommands;
    for (const auto& [nVlan, nPriority] : aEntries) {
        for (char cInternal : std::string("01234567"))
            asCommands.push_back("vconfig set_egress_map eth1." + std::to_string(nVlan) + " " + cInternal +
                                 " " + std::to_string(nPriority) + " &");
    }
    return asCommands;
}

class PriorityMapTest : public BothDotsTest {};
SL_BOTH_DOTS(PriorityMapTest);

TEST_P(PriorityMapTest, ARegistrationAppliesTheValidStoredEntries)
{
    for (const char* psEntry :
         {"Name=a VLANID=1 Priority=7", "Name=b VLANID=0 Priority=1", "Name=c VLANID=4095 Priority=1",
          "Name=d VLANID=9 Priority=8", "Name=e VLANID=9 Priority=-1", "Name= VLANID=9 Priority=1",
          "Name=f VLANID=4094 Priority=0"})
        db().store(kEntries, sim::fields(psEntry));

    db().store(kSwitch, {{"Enable", "true"}});
    EXPECT_EQ(gw.notify(NOTIFY_IFACE_REGISTRATION).asCommands, mapsOf({{1, 7}, {4094, 0}}));
    EXPECT_THAT(gw.machine().sConsole, HasSubstr("[vconfig set_egress_map eth1.4094 : 0]\n"));

    db().store(kSwitch, {{"Enable", "maybe"}});
    const sim::Outcome xUnclear = gw.notify(NOTIFY_IFACE_REGISTRATION);
    EXPECT_EQ(xUnclear.nResult, 0);
    EXPECT_THAT(xUnclear.asCommands, IsEmpty());
}

TEST_P(PriorityMapTest, TheSwitchGoesByTheBeginningOfItsWord)
{
    const struct {
        std::string sEnable;
        bool bOn;
        int nResult;
    } aCases[] = {{"1", true, 0},       {"TRUE", true, 0},   {"t", true, 0},
                  {"0", false, 0},      {"F", false, 0},     {"", false, 0},
                  {"yes", false, -217}, {"10", false, -217}, {"truest", false, -217}};
    db().store(kEntries + ".1");
    for (const auto& xCase : aCases) {
        SCOPED_TRACE(xCase.sEnable);
        const sim::Outcome xSet = run("web\n set " + kSwitch + " Enable=" + xCase.sEnable + "\n set " +
                                      kEntries + ".1 Name=tv VLANID=100 Priority=5");
        EXPECT_EQ(xSet.nResult, xCase.nResult);
        EXPECT_EQ(xSet.asCommands, xCase.bOn ? mapsOf({{100, 5}}) : mapsOf({}));
    }
}

TEST_P(PriorityMapTest, ARequestWithoutTheSwitchAppliesOnlyItsOwnWholeEntries)
{
    db().store(kSwitch, {{"Enable", "true"}});
    db().store(kEntries + ".1", sim::fields("Name=tv VLANID=100 Priority=5"));

    EXPECT_EQ(run("web add " + kEntries + " Name=voice VLANID=200 Priority=6").asCommands,
              mapsOf({{200, 6}}));
    EXPECT_THAT(run("web set " + kEntries + ".1 Name=tv VLANID=101").asCommands, IsEmpty());

    db().store(kSwitch, {{"Enable", "false"}});
    EXPECT_THAT(run("web set " + kEntries + ".1 Name=tv VLANID=100 Priority=4").asCommands, IsEmpty());
}

} // namespace
