#include <syslog.h>

#include "support/gateway_test.h"
#include "support/log_messages.h"

namespace {

class StatisticsTest : public BothDotsTest {};
SL_BOTH_DOTS(StatisticsTest);

TEST_P(StatisticsTest, FillsSevenCountersOfEveryKindOfInterface)
{
    IfStats& xTraffic = gw.platform().aTraffic["counted0"];
    xTraffic.unTxBytes = UINT64_MAX;
    xTraffic.unRxBytes = 4294967296;
    xTraffic.unTxPackets = 5000000003;
    xTraffic.unRxPackets = 5000000004;
    xTraffic.unTxErrors = UINT32_MAX;
    xTraffic.unRxErrors = 6;
    xTraffic.unRxMulticast = 12;
    const sim::Fields aCounted = sim::fields(
        "BytesSent=18446744073709551615 BytesReceived=4294967296 PacketsSent=5000000003 "
        "PacketsReceived=5000000004 ErrorsSent=4294967295 ErrorsReceived=6 MulticastPacketsReceived=12");

    for (const std::string sParent :
         {"Device.IP.Interface.10.", "Device.PPP.Interface.1.", "Device.ATM.Link.1.", "Device.PTM.Link.1.",
          "Device.Ethernet.Link.2.", "Device.Ethernet.VLANTermination.1.",
          "Device.Bridging.Bridge.1.Port.3."}) {
        SCOPED_TRACE(sParent);
        db().store(sParent, sim::fields("Name=counted0"));
        sim::Fields aExpected = db().values(sParent + "Stats.");
        for (sim::Field& xField : aExpected)
            xField.sValue = "77";
        db().store(sParent + "Stats.", aExpected);
        for (sim::Field& xField : aExpected) {
            if (aCounted.has(xField.sName))
                xField.sValue = aCounted[xField.sName];
        }

        const sim::Outcome xGet = gw.get(sParent);
        EXPECT_EQ(xGet.nResult, 0);
        EXPECT_EQ(xGet.replied(sParent + "Stats."), aExpected);
        EXPECT_EQ(xGet.replied(sParent), db().values(sParent));
    }
}

TEST_P(StatisticsTest, LeavesWhatItCannotReadAndAnswersTheRest)
{
    db().store("Device.IP.Interface.1.Stats.", sim::fields("BytesSent=77"));
    gw.platform().aTraffic["eth1"].unTxBytes = 2;
    gw.platform().aTraffic["lo"].unTxBytes = 3;
    const auto fnBytesSent = [this] {
        const sim::Outcome xGet = gw.get("Device.IP.");
        EXPECT_EQ(xGet.nResult, 0);
        std::string sAll;
        for (const std::string sInstance : {"1", "2", "3"})
            sAll += xGet.replied("Device.IP.Interface." + sInstance + ".Stats.")["BytesSent"] + ' ';
        return sAll;
    };
    EXPECT_EQ(fnBytesSent(), "77 2 3 ");
    EXPECT_THAT(takeMessages(gw, LOG_ERR), testing::ElementsAre("Unable to get stats for |br-lan|\n"));

    gw.platform().xReads.failAt(2);
    EXPECT_EQ(fnBytesSent(), "77 0 3 ");
    gw.platform().xAllocations.failAt(3);
    EXPECT_EQ(fnBytesSent(), "77 2 0 ");
}

} // namespace
