// Every allocation, database read, command and write to UCI of the example scenarios fails in turn.
#include <filesystem>

#include "host/errors.h"
#include "support/connections.h"
#include "support/gateway_test.h"
#include "support/uci_faults.h"

namespace {

using Scenario = std::vector<sim::Statement>;

// The statement `boot`, with which most scenarios begin, is swept once, under this name.
constexpr const char* kStart = "start";

// One case of FaultSweepTest: a scenario, the kind of call that fails in it, and the host's way of
// writing paths. The fault is held as a function, not a reference, because sweeps() builds the
// cases when the tests are registered, while each play makes its own Gateway and only then looks
// the fault up.
struct Sweep {
    std::string sScenario;
    const char* psKind;
    sim::Fault& (*pfFault)();
    bool bFinalDots;
    // A web or host change that this fault strikes must not answer 0.
    bool bFailsChanges = false;

    // GoogleTest names the case with this text, so it must differ between cases and hold only
    // letters, digits and underscores. That binds the names of the scenario files too. `start`,
    // `Reads` and false give start_Reads_Dotless.
    friend void PrintTo(const Sweep& xSweep, std::ostream* pxOut)
    {
        *pxOut << xSweep.sScenario << '_' << xSweep.psKind << (xSweep.bFinalDots ? "_Dotted" : "_Dotless");
    }
};

// The member pointer is a template argument, so each instance is a plain function that fits
// pfFault, as uciWrites does.
template <sim::Fault sim::Platform::*pxFault>
sim::Fault& ofPlatform()
{
    return sim::Platform::current().*pxFault;
}

// Gives seven cases for each scenario: three kinds with and without final dots, and UciWrites
// once. The set gives the cases a fixed order, which a directory listing does not promise.
std::vector<Sweep> sweeps()
{
    std::set<std::string> asScenarios = {kStart};
    // Read at registration, so a new .scenario file is swept without a change here.
    for (const auto& xFile : std::filesystem::directory_iterator(SL_SOURCE_DIR "/examples")) {
        if (xFile.path().extension() == ".scenario")
            asScenarios.insert(xFile.path().stem());
    }
    std::vector<Sweep> aSweeps;
    for (const std::string& sScenario : asScenarios) {
        for (const bool bFinalDots : {true, false}) {
            aSweeps.push_back(
                {sScenario, "Allocations", ofPlatform<&sim::Platform::xAllocations>, bFinalDots});
            aSweeps.push_back({sScenario, "Reads", ofPlatform<&sim::Platform::xReads>, bFinalDots});
            aSweeps.push_back({sScenario, "Commands", ofPlatform<&sim::Platform::xCommands>, bFinalDots});
        }
        // The last two values are bFinalDots and bFailsChanges. No other kind sets the second, so
        // a change struck by one of those may still answer 0.
        aSweeps.push_back({sScenario, "UciWrites", uciWrites, true, true});
    }
    return aSweeps;
}

// Between them, these two requests need the host's memory, the database, UCI and a command.
void expectServed(sim::Gateway& xGateway)
{
    xGateway.platform().aTraffic["br-lan"].unTxBytes = 4711;
    const sim::Outcome xStats = xGateway.get("Device.IP.Interface.1.Stats");
    EXPECT_EQ(xStats.nResult, 0);
    EXPECT_EQ(xStats.replied("Device.IP.Interface.1.Stats")["BytesSent"], "4711");

    // The section is looked up as well, since a result of 0 alone would not show that the route
    // reached UCI.
    EXPECT_EQ(xGateway.notify(NOTIFY_UPNP_ROUTE_ADD).nResult, 0);
    EXPECT_EQ(xGateway.uci("routeUPnP")["target"], "239.255.255.0");
}

class FaultSweepTest : public testing::TestWithParam<Sweep> {
protected:
    // Fails that call, counted from the statement unFirst. False when the scenario makes fewer.
    static bool playFailingAt(const Scenario& aScenario, size_t unFirst, size_t unCall);
};

// Plays the scenario on a new gateway, so nothing that an earlier failure left behind can blur
// this one. After the strike the remaining statements are still played and checked.
bool FaultSweepTest::playFailingAt(const Scenario& aScenario, size_t unFirst, size_t unCall)
{
    sim::Gateway xGateway;
    xGateway.platform().bFinalDots = GetParam().bFinalDots;
    sim::Fault& xFault = GetParam().pfFault();
    // Calls are counted from 1, so 0 lets every call pass. The statements before unFirst thus run
    // undisturbed.
    xFault.failAt(0);
    // Stays set from the first strike on: it lets later statements be refused, keeps the checks
    // after a strike to one run, and is the answer to the caller.
    bool bStruck = false;
    for (size_t unAt = 0; unAt < aScenario.size(); ++unAt) {
        const sim::Statement& xStatement = aScenario[unAt];
        SCOPED_TRACE(xStatement.sSource + ':' + std::to_string(xStatement.xHead.nLine));
        // Set just before this statement plays, so that its first call is number 1.
        if (unAt == unFirst)
            xFault.failAt(unCall);
        std::vector<sim::Outcome> aOutcomes;
        try {
            // An error from the very statement that is struck still ends the test, because bStruck
            // is set only further down. A later refusal leaves aOutcomes empty and the scenario
            // goes on.
            aOutcomes = sim::play(xGateway, xStatement);
        } catch (const sim::Error&) {
            // The host refuses a request that names what an earlier, failed one should have made.
            if (!bStruck)
                throw;
        }
        // Checked after each statement, not once at the end, so that the trace names the one that
        // leaked.
        EXPECT_EQ(xGateway.platform().xHeap.liveBlocks(), 0U) << "the library leaked a list";
        EXPECT_THAT(xGateway.takeReplyErrors(), testing::IsEmpty());
        if (!bStruck && xFault.fired()) {
            bStruck = true;
            // No notification that an example's change brings back writes to UCI, so the strike is its own.
            const uint32_t unOrigin = xStatement.origin();
            // Statements of other origins have no result demanded of them; for them it is enough
            // that nothing leaks and the next requests are served.
            if (GetParam().bFailsChanges && (unOrigin == WEB || unOrigin == TOLVD)) {
                for (const sim::Outcome& xOutcome : aOutcomes)
                    EXPECT_NE(xOutcome.nResult, 0) << "a change that did not reach UCI answered success";
            }
            // The fault is still set here, so this relies on its failing one call and letting
            // later ones pass. The UPnP route that it adds stays for the rest of the scenario.
            expectServed(xGateway);
        }
    }
    xFault.failAt(0);
    return bStruck;
}

// Fails call 1, then call 2, and so on, until a play ends without a strike. A scenario with three
// reads is played four times: the first three plays return true, the fourth false, and unCall ends
// at 4.
TEST_P(FaultSweepTest, LeaksNothingAndServesTheNextRequest)
{
    const std::string sFile = SL_SOURCE_DIR "/examples/" + GetParam().sScenario + ".scenario";
    const bool bStart = GetParam().sScenario == kStart;
    const Scenario aScenario =
        bStart ? sim::parseScenario("boot") : sim::parseScenario(sim::readTextFile(sFile), sFile);

    // A leading boot is played but not swept, as the `start` case covers it. With `boot` and then
    // a web add, counting begins at statement 1, the add.
    const size_t unFirst = !bStart && aScenario.front().xHead.sVerb == "boot" ? 1 : 0;
    size_t unCall = 1;
    while (playFailingAt(aScenario, unFirst, unCall)) {
        // Stops at the first call whose failure does harm; the plays for later calls would mostly
        // repeat the same report.
        ASSERT_FALSE(HasFailure()) << "when call " << unCall << " failed";
        ++unCall;
    }
    // If the first play is not struck, unCall is still 1 and the sweep has tested nothing, which
    // must not pass.
    EXPECT_GT(unCall, 1U) << "no call was made to fail";
}

INSTANTIATE_TEST_SUITE_P(Examples, FaultSweepTest, testing::ValuesIn(sweeps()),
                         testing::PrintToStringParamName());

using requests::kEthernet;
using requests::kPtm;
using requests::Wan;

// sBefore is played after boot with no fault set; sRequest is the one request whose writes fail.
struct Change {
    const char* psName;
    std::string sBefore;
    std::string sRequest;

    friend void PrintTo(const Change& xChange, std::ostream* pxOut) { *pxOut << xChange.psName; }
};

// The aliases matter: the WANs here give none, yet the requests name them as `w`, so they rely on
// that being the default of Wan. SwitchPppOn also needs add() to end its text with a line break.
std::vector<Change> changes()
{
    const Wan xPpp = {"PPP", kPtm, "7", "X_KORVEN_COM_DefaultGateway=true"};
    const Wan xStatic = {"Static", "EoA"};
    const Wan xBridged = {"Bridged", kEthernet, "7"};
    const Wan xIdle = {"DHCP", kPtm};
    const std::string sPppEnable = "web set Device.PPP.Interface.w Enable=";
    // The bridge, VLAN and route texts each serve twice: as the request of an Add case, and as the
    // sBefore of the cases that change or delete what they made.
    const std::string sBridge = "web add Device.Bridging.Bridge X_KORVEN_COM_BridgeMembers=eth0_4\n";
    const std::string sVlan = "web add Device.Ethernet.VLANTermination LowerLayers=eth0_2 VLANID=10\n";
    const std::string sRoute =
        "web add Device.Routing.Router.1.IPv4Forwarding Alias=r DestIPAddress=10.2.0.0 "
        "DestSubnetMask=255.255.0.0 GatewayIPAddress=192.168.1.254\n";
    return {
        {"AddPpp", "", xPpp.add()},
        {"AddStaticOnAtm", "", xStatic.add()},
        {"AddBridged", "", xBridged.add()},
        {"DeletePpp", xPpp.add(), xPpp.remove()},
        {"DeleteStaticOnAtm", xStatic.add(), xStatic.remove()},
        {"DeleteBridged", xBridged.add(), xBridged.remove()},
        {"ChangePassword", xPpp.add(), "host set Device.PPP.Interface.w Password=new"},
        {"MoveDefault", xPpp.add(), "web set Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=true"},
        {"MoveDefaultToIdleWan", xIdle.add() + "restart\nboot\n",
         "web set Device.IP.Interface.w X_KORVEN_COM_DefaultGateway=true"},
        {"SwitchPppOff", xPpp.add(), sPppEnable + "false"},
        {"SwitchPppOn", xPpp.add() + sPppEnable + "false", sPppEnable + "true"},
        {"MoveBridged", xBridged.add(), "web add Device.Bridging.Bridge X_KORVEN_COM_BridgeMembers=eth1.7"},
        {"DeletePort", xBridged.add(), "web delete Device.Bridging.Bridge.1.Port.w"},
        {"MoveLan", "", "web set Device.IP.Interface.1.IPv4Address.1 IPAddress=10.0.0.1"},
        {"ChangeUla", "", "web set Device.IP ULAPrefix=fd00::1/64"},
        {"AddBridge", "", sBridge},
        {"ChangeBridge", "", "web set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1"},
        {"DeleteBridge", sBridge, "web delete Device.Bridging.Bridge.2"},
        {"AddLanVlan", "", sVlan},
        {"DeleteLanVlan", sVlan, "web delete Device.Ethernet.VLANTermination.1"},
        {"AddRoute", "", sRoute},
        {"ChangeRoute", sRoute, "web set Device.Routing.Router.1.IPv4Forwarding.r DestIPAddress=10.3.0.0"},
        {"DeleteRoute", sRoute, "web delete Device.Routing.Router.1.IPv4Forwarding.r"},
        {"SwitchRoutesOff", sRoute, "web set Device.Routing.Router.1 X_TAVIK_StaticRouteEnable=false"},
        {"SwitchRoutesOn", sRoute, "web set Device.Routing.Router.1 X_TAVIK_StaticRouteEnable=true"},
    };
}

class UnwrittenChangeTest : public testing::TestWithParam<Change> {};

// Fails the request's first write, then its second, each on a new gateway, until a round passes
// without a strike. A request with two writes must answer -1 in rounds 1 and 2 and 0 in round 3,
// which also shows that it is valid when left alone.
TEST_P(UnwrittenChangeTest, FailsAndIsNotAnnounced)
{
    for (size_t unCall = 1; !HasFailure(); ++unCall) {
        SCOPED_TRACE("write " + std::to_string(unCall));
        sim::Gateway xGateway;
        // Played before the fault is set, so that the writes of the preparation are not counted.
        sim::play(xGateway, "boot\n" + GetParam().sBefore);

        uciWrites().failAt(unCall);
        const sim::Outcome xOutcome = sim::play(xGateway, GetParam().sRequest);
        // Asked before failAt(0) sets the fault anew.
        const bool bStruck = uciWrites().fired();
        uciWrites().failAt(0);

        // Stricter than the sweep above, which takes any result but 0 for a failed change.
        EXPECT_EQ(xOutcome.nResult, bStruck ? -1 : 0);
        if (!bStruck) {
            EXPECT_GT(unCall, 1U) << "no write was made to fail";
            return;
        }
        // The steps before it were made, and may have been announced.
        EXPECT_EQ(xOutcome.aSent.size(), sentBeforeFailedWrite()) << xOutcome;
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, UnwrittenChangeTest, testing::ValuesIn(changes()),
                         testing::PrintToStringParamName());

} // namespace
