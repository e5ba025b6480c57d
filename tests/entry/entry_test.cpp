/*
 * Checks the descriptor _sl_id, through which the library presents itself to its host, and the
 * entry function that serves requests. The first two cases compare the descriptor's lists entry by
 * entry, order included. The others send requests, mostly through gw.call, and look at the result,
 * the log and the globals that a call sets. Those globals outlive the call, so a case that points
 * them at something of its own has to put them back.
 */
#include "entry/entry.h"

#include "common/data_model.h"
#include "support/gateway_test.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class EntryTest : public GatewayTest {};

TEST_F(EntryTest, RegistersUnderItsNameForThirteenNotifications)
{
    EXPECT_STREQ(_sl_id.psName, "sl_network");
    EXPECT_THAT((std::vector{_sl_id.unHostWord1, _sl_id.unHostWord2, _sl_id.unHostWord3}),
                ElementsAre(2U, 0U, 0U));
    EXPECT_EQ(_sl_id.ppsDepends, depends);
    EXPECT_EQ(_sl_id.unDependsCount, 0U);
    EXPECT_EQ(std::vector(_sl_id.punNotify, _sl_id.punNotify + _sl_id.unNotifyCount),
              (std::vector<uint32_t>{14, 15, 69, 70, 90, 95, 96, 85, 115, 125, 128, 137, 87}));
}

// The simulator takes its ids from the library's own table, so only this test notices a wrong one.
TEST_F(EntryTest, PublishesItsObjectsInTheOrderThatTheHostNumbersThem)
{
    using Numbered = std::pair<std::string, int>;
    // Paths and numbers are written out apart from the library's table, so a change there shows up
    // here. The numbers rise with gaps, Device.IP being 1 and Device.IP.Interface 11. The four DNS
    // paths end in a dot, which the exact comparison needs.
    const std::vector<Numbered> aExpected = {
        {"Device", 0},
        {"Device.IP", 1},
        {"Device.IP.Interface", 11},
        {"Device.IP.Interface.IPv4Address", 32},
        {"Device.IP.Interface.IPv6Address", 40},
        {"Device.IP.Interface.IPv6Prefix", 51},
        {"Device.IP.Interface.Stats", 65},
        {"Device.PPP", 81},
        {"Device.PPP.Interface", 84},
        {"Device.PPP.Interface.PPPoA", 110},
        {"Device.PPP.Interface.PPPoE", 111},
        {"Device.PPP.Interface.IPCP", 115},
        {"Device.PPP.Interface.IPv6CP", 121},
        {"Device.PPP.Interface.Stats", 124},
        {"Device.ATM", 140},
        {"Device.ATM.Link", 142},
        {"Device.ATM.Link.Stats", 156},
        {"Device.ATM.Link.QoS", 176},
        {"Device.PTM", 181},
        {"Device.PTM.Link", 183},
        {"Device.PTM.Link.Stats", 191},
        {"Device.DHCPv4", 207},
        {"Device.DHCPv4.Client", 209},
        {"Device.DHCPv4.Client.SentOption", 226},
        {"Device.DHCPv4.Client.ReqOption", 231},
        {"Device.Ethernet.Link", 237},
        {"Device.Ethernet.Link.Stats", 246},
        {"Device.Ethernet.VLANTermination", 262},
        {"Device.Ethernet.VLANTermination.Stats", 271},
        {"Device.Routing", 287},
        {"Device.Routing.Router", 289},
        {"Device.Routing.Router.IPv4Forwarding", 296},
        {"Device.Routing.Router.IPv6Forwarding", 308},
        {"Device.Routing.RIP", 319},
        {"Device.Bridging", 326},
        {"Device.Bridging.Bridge", 336},
        {"Device.Bridging.Bridge.Port", 346},
        {"Device.Bridging.Bridge.Port.PriorityCodePoint", 365},
        {"Device.Bridging.Bridge.Port.Stats", 371},
        {"Device.Bridging.Bridge.VLAN", 387},
        {"Device.Bridging.Bridge.VLANPort", 392},
        {"Device.X_KORVEN_COM_NwHardware", 398},
        {"Device.X_KORVEN_COM_NwHardware.WANGroup", 404},
        {"Device.X_KORVEN_COM_NwHardware.LANGroup", 415},
        {"Device.X_KORVEN_COM_NwHardware.WANConnection", 422},
        {"Device.X_KORVEN_COM_NwHardware.LANConnection", 428},
        {"Device.DNS.Client.", 434},
        {"Device.DNS.Client.Server.", 438},
        {"Device.DNS.Relay.", 445},
        {"Device.DNS.Relay.Forwarding.", 449},
        {"Device.X_TAVIK_LedStatus", 456},
        {"Device.X_TAVIK_WanLanConflict", 458},
        {"Device.X_TAVIK_Multi_Bridge", 461},
        {"Device.X_TAVIK_Multi_Bridge.Bridge", 465},
        {"Device.X_TAVIK_MacClone", 471},
    };
    // The table is expanded with this test's own macros: an object becomes its number and a comma,
    // a parameter becomes nothing. What remains is the objects' numbers in the order of the table.
    const int anIds[] = {
#define SL_OBJECT(tag, id, path, kind) static_cast<int>(Oid::tag),
#define SL_PARAM(tag, id, name)
#include "common/data_model.def"
    };
    // Has to stop the test on a mismatch, as the loop below reads as many entries of ppsSupported
    // as anIds has.
    ASSERT_EQ(_sl_id.unSupportedCount, std::size(anIds));
    std::vector<Numbered> aPublished;
    for (size_t unAt = 0; unAt < std::size(anIds); ++unAt)
        aPublished.emplace_back(_sl_id.ppsSupported[unAt], anIds[unAt]);
    EXPECT_THAT(aPublished, ElementsAreArray(aExpected));
}

TEST_F(EntryTest, ServesOnlyTheFirstOperationOfARequest)
{
    // The bits 4, 8, 1, 2, 0x10 and 0x1000 take precedence in that order, and 0x101F holds them
    // all. Without 4 it is UNINIT, without 8 as well GET, and so on down to TIMERACTION. 0x10 is
    // accepted but serves none of these, and 0x2002 shows that an unknown bit beside a known one
    // is ignored.
    const struct {
        uint32_t unOps;
        std::vector<std::string> asServed;
    } axCases[] = {
        {0x101F, {"INIT"}},   {0x101B, {"UNINIT"}}, {0x1013, {"GET"}},         {0x1012, {"MODIFY"}},
        {0x2002, {"MODIFY"}}, {0x1010, {}},         {0x1000, {"TIMERACTION"}},
    };
    // A GET is told by its reply: 5 is this counter, while the request brings in 0.
    gw.platform().aTraffic["br-lan"].unTxBytes = 5;
    for (const auto& xCase : axCases) {
        SCOPED_TRACE(xCase.unOps);
        gw.clearRecords();
        const char* psStats = "Device.IP.Interface.1.Stats.";
        const sim::Outcome xOutcome =
            gw.call(xCase.unOps, WEB, {{psStats, OBJ_MODIFY, sim::fields("BytesSent=0")}});

        std::vector<std::string> asServed;
        for (const std::string sName : {"INIT", "UNINIT", "MODIFY", "TIMERACTION"}) {
            if (gw.logged("NETWORK >> " + sName + " function: ops = " + std::to_string(xCase.unOps) + "\n"))
                asServed.push_back(sName);
        }
        if (xOutcome.replied(psStats)["BytesSent"] == "5")
            asServed.emplace_back("GET");
        EXPECT_EQ(asServed, xCase.asServed);
        EXPECT_NE(xOutcome.nResult, -10);
    }
}

TEST_F(EntryTest, RefusesAnUnknownOperationButStillRefreshesItsGlobals)
{
    for (const uint32_t unOps : {0x0U, 0x2000U, 0x20U}) {
        // Both globals are spoilt beforehand, so the values found after the refused call must come
        // from that call.
        pxSlToCall = nullptr;
        xCpuConf = {0, "3", "f"};
        EXPECT_EQ(gw.call(unOps).nResult, -10);
        EXPECT_EQ(pxSlToCall, sim::hostCallbacks());
        EXPECT_EQ(xCpuConf.bEnable, 1);
        EXPECT_STREQ(xCpuConf.sRps, "0");
        EXPECT_STREQ(xCpuConf.sXps, "0");
    }
    EXPECT_THAT(gw.log(), testing::IsEmpty());
}

TEST_F(EntryTest, TakesTheLogSettingOfItsOwnServiceAndKeepsItWhenThereIsNone)
{
    xSlHostCtx xHost = *sim::hostCallbacks();
    xHost.pfGetLogSetting = [](uint16_t unSid) -> uint32_t { return unSid == 9 ? 63 : 0; };
    // Service 9 has to come first: its 63 comes out as level 6 and type 3, and the 0 for service 8
    // must leave them alone. The request is otherwise zero and asks for no operation, yet the
    // setting is taken.
    for (const int nSid : {9, 8}) {
        xSlRequest xRequest = {};
        xRequest.unSid = static_cast<uint16_t>(nSid);
        sl_network_handler(&xHost, &xRequest);
        EXPECT_EQ(unvandrelLogLevel, 6);
        EXPECT_EQ(unvandrelLogType, 3);
    }
    // xHost is local to this test, and the handler has left pxSlToCall pointing at it.
    pxSlToCall = sim::hostCallbacks();
}

} // namespace
