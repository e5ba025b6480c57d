// The fixture of the library's tests: a simulated gateway with the factory database, not yet started.
//
//     TEST_F(LeaseTest, IsAnnounced)
//     {
//         boot();
//         const sim::Outcome xLease = run("notify 69 conn_ifname=eth1 connname=wan2 ipaddr=203.0.113.17
//         prefix=24"); EXPECT_THAT(xLease.sent(NOTIFY_WAN_UP), HasFields("connname=wan2 addrtype=DHCP"));
//         EXPECT_EQ(value("Device.IP.Interface.2.Status"), "Up");
//     }
#pragma once

#include <functional>

#include <gmock/gmock.h>

#include "scenario/scenario.h"
#include "support/matchers.h"
#include "support/printers.h"

// A test fails when the library leaks, or gives a reply that cannot be stored and that the test has not
// collected with gw.takeReplyErrors(). A failed test shows the library's ERROR lines.
class GatewayTest : public testing::Test {
protected:
    GatewayTest() { gw.setLogSetting(sim::kLogEverything); }
    void TearDown() override;

    // INIT, the interface registration and /tmp/init_done. Gives the registration's outcome.
    // It makes IP interfaces 4 to 7 for the LAN ports, so the first connection added is number 8.
    sim::Outcome boot(const sim::Fields& aHardware = sim::standardHardware()) { return gw.boot(aHardware); }
    // Plays a scenario, and gives the outcome of its last request.
    sim::Outcome run(std::string_view sScenario) { return sim::play(gw, sScenario); }

    std::string value(std::string_view sParamPath) const { return gw.value(sParamPath); }
    sim::Database& db() { return gw.database(); }
    // "PATH names GONE" for each LowerLayers or Interface that names an object of the library's that is not
    // there. The hardware's own objects are other services'.
    std::vector<std::string> danglingReferences();
    // The instances of the table whose Name is this, with numbers and the final dot.
    std::vector<std::string> pathsNamed(std::string_view sTable, std::string_view sName);

    // Replaces the database by the factory's, in a host whose database has defaults or in one that has none,
    // where what no one has stored is empty.
    void loadFactory(bool bDefaults);
    // Runs fnTest twice, each time from the factory database after a restart, not yet booted: in a host with
    // defaults, and in one without.
    void inBothHosts(const std::function<void()>& fnTest);

    sim::Gateway gw;
};

// Runs each TEST_P with object names that end in a dot, and with names that do not:
//
//     class LeaseTest : public BothDotsTest {};
//     SL_BOTH_DOTS(LeaseTest);
class BothDotsTest : public GatewayTest, public testing::WithParamInterface<bool> {
protected:
    BothDotsTest() { gw.platform().bFinalDots = GetParam(); }
};

#define SL_BOTH_DOTS(suite)                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Names, suite, testing::Bool(), [](const testing::TestParamInfo<bool>& xInfo) {  \
        return xInfo.param ? "Dotted" : "Dotless";                                                           \
    })

template <class Case>
struct DottedCase {
    Case xCase;
    bool bFinalDots;

    friend void PrintTo(const DottedCase& xRow, std::ostream* pxOut)
    {
        *pxOut << xRow.xCase.psName << (xRow.bFinalDots ? "_Dotted" : "_Dotless");
    }
};

template <class Cases>
auto withBothDots(const Cases& aCases)
{
    std::vector<DottedCase<std::remove_cvref_t<decltype(aCases[0])>>> aRows;
    for (const auto& xCase : aCases) {
        aRows.push_back({xCase, true});
        aRows.push_back({xCase, false});
    }
    return aRows;
}

// The same for a table of cases, which row() gives. A case has a member psName of letters, digits and "_".
//
//     class KindTest : public BothDotsTableTest<Kind> {};
//     SL_BOTH_DOTS_TABLE(KindTest, kKinds);
template <class Case>
class BothDotsTableTest : public GatewayTest, public testing::WithParamInterface<DottedCase<Case>> {
protected:
    BothDotsTableTest() { gw.platform().bFinalDots = this->GetParam().bFinalDots; }
    const Case& row() const { return this->GetParam().xCase; }
};

#define SL_BOTH_DOTS_TABLE(suite, cases)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Names, suite, testing::ValuesIn(withBothDots(cases)),                           \
                             testing::PrintToStringParamName())
