// Every allocation, database read and command of the example scenarios fails in turn.
#include <filesystem>

#include "host/errors.h"
#include "support/gateway_test.h"

namespace {

using Scenario = std::vector<sim::Statement>;

// The statement `boot`, with which most scenarios begin, is swept once, under this name.
constexpr const char* kStart = "start";

struct Sweep {
    std::string sScenario;
    const char* psKind;
    sim::Fault sim::Platform::*pxFault;
    bool bFinalDots;

    friend void PrintTo(const Sweep& xSweep, std::ostream* pxOut)
    {
        *pxOut << xSweep.sScenario << '_' << xSweep.psKind << (xSweep.bFinalDots ? "_Dotted" : "_Dotless");
    }
};

std::vector<Sweep> sweeps()
{
    std::set<std::string> asScenarios = {kStart};
    for (const auto& xFile : std::filesystem::directory_iterator(SL_SOURCE_DIR "/examples")) {
        if (xFile.path().extension() == ".scenario")
            asScenarios.insert(xFile.path().stem());
    }
    std::vector<Sweep> aSweeps;
    for (const std::string& sScenario : asScenarios) {
        for (const bool bFinalDots : {true, false}) {
            aSweeps.push_back({sScenario, "Allocations", &sim::Platform::xAllocations, bFinalDots});
            aSweeps.push_back({sScenario, "Reads", &sim::Platform::xReads, bFinalDots});
            aSweeps.push_back({sScenario, "Commands", &sim::Platform::xCommands, bFinalDots});
        }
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

    EXPECT_EQ(xGateway.notify(NOTIFY_UPNP_ROUTE_ADD).nResult, 0);
    EXPECT_EQ(xGateway.uci("routeUPnP")["target"], "239.255.255.0");
}

class FaultSweepTest : public testing::TestWithParam<Sweep> {
protected:
    // Fails that call, counted from the statement unFirst. False when the scenario makes fewer.
    static bool playFailingAt(const Scenario& aScenario, size_t unFirst, size_t unCall);
};

bool FaultSweepTest::playFailingAt(const Scenario& aScenario, size_t unFirst, size_t unCall)
{
    sim::Gateway xGateway;
    xGateway.platform().bFinalDots = GetParam().bFinalDots;
    sim::Fault& xFault = xGateway.platform().*GetParam().pxFault;
    bool bStruck = false;
    for (size_t unAt = 0; unAt < aScenario.size(); ++unAt) {
        const sim::Statement& xStatement = aScenario[unAt];
        SCOPED_TRACE(xStatement.sSource + ':' + std::to_string(xStatement.xHead.nLine));
        if (unAt == unFirst)
            xFault.failAt(unCall);
        try {
            sim::play(xGateway, xStatement);
        } catch (const sim::Error&) {
            // The host refuses a request that names what an earlier, failed one should have made.
            if (!bStruck)
                throw;
        }
        EXPECT_EQ(xGateway.platform().xHeap.liveBlocks(), 0U) << "the library leaked a list";
        EXPECT_THAT(xGateway.takeReplyErrors(), testing::IsEmpty());
        if (!bStruck && xFault.fired()) {
            bStruck = true;
            expectServed(xGateway);
        }
    }
    return bStruck;
}

TEST_P(FaultSweepTest, LeaksNothingAndServesTheNextRequest)
{
    const std::string sFile = SL_SOURCE_DIR "/examples/" + GetParam().sScenario + ".scenario";
    const bool bStart = GetParam().sScenario == kStart;
    const Scenario aScenario =
        bStart ? sim::parseScenario("boot") : sim::parseScenario(sim::readTextFile(sFile), sFile);

    const size_t unFirst = !bStart && aScenario.front().xHead.sVerb == "boot" ? 1 : 0;
    size_t unCall = 1;
    while (playFailingAt(aScenario, unFirst, unCall)) {
        ASSERT_FALSE(HasFailure()) << "when call " << unCall << " failed";
        ++unCall;
    }
    EXPECT_GT(unCall, 1U) << "no call was made to fail";
}

INSTANTIATE_TEST_SUITE_P(Examples, FaultSweepTest, testing::ValuesIn(sweeps()),
                         testing::PrintToStringParamName());

} // namespace
