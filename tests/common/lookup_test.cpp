#include <syslog.h>

#include "common/bridge_lookup.h"
#include "common/hardware.h"
#include "common/lower_layers.h"
#include "common/related_objects.h"
#include "common/upper_layers.h"
#include "common/wan_lookup.h"
#include "support/gateway_test.h"
#include "support/log_messages.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kPpp = "Device.PPP.Interface.1.";
constexpr const char* kVlan = "Device.Ethernet.VLANTermination.1.";
constexpr const char* kEthWanLink = "Device.Ethernet.Link.2.";
constexpr const char* kPtmEthLink = "Device.Ethernet.Link.3.";
constexpr const char* kAtmEthLink = "Device.Ethernet.Link.4.";
constexpr const char* kPortLink = "Device.Ethernet.Link.5.";
constexpr const char* kBridgeLink = "Device.Ethernet.Link.6.";
constexpr const char* kAtm = "Device.ATM.Link.1.";
constexpr const char* kPtm = "Device.PTM.Link.1.";

// Besides the factory's connections: PPPoE on VLAN 100 over PTM (wan4), IP over ATM (wan10), and Ethernet
// links over a bridge port and over the whole bridge. Some references lack their final dot.
class LookupTest : public BothDotsTest {
protected:
    LookupTest()
    {
        for (const std::string sPort : {"1", "2", "3", "4"})
            hardware("LANGroup." + sPort, "Enable=true LinkEnable=1 InterfaceName=eth0_" + sPort +
                                              " L1ObjectName=Device.Ethernet.Interface." + sPort);
        const std::string sUp = "Enable=true LinkEnable=true ";
        hardware("WANGroup.1", sUp + "Mode=ETH InterfaceName=eth1 L1ObjectName=Device.Ethernet.Interface.5");
        hardware("WANGroup.2",
                 sUp + "Mode=PTM InterfaceName=ptm0 L1ObjectName=Device.DSL.Channel.1. MACVLAN=true");
        hardware("WANGroup.3",
                 "Enable=1 LinkEnable=false Mode=ATM InterfaceName=atm L1ObjectName=Device.DSL.Channel.1");

        store(kPtmEthLink, "Enable=true Name=ptm0 LowerLayers=Device.PTM.Link.1.");
        store(kVlan, "Enable=true VLANID=100 LowerLayers=Device.Ethernet.Link.3");
        store(kPpp, "Enable=true Name=pppoe-wan4 LowerLayers=Device.Ethernet.VLANTermination.1.");
        store("Device.IP.Interface.4",
              "Name=pppoe-wan4 X_KORVEN_COM_UpStream=true LowerLayers=Device.PPP.Interface.1.");
        hardware("WANConnection.2", "ConnectionName=pppoe-wan4 UciSection=wan4 BaseInterfaceName=ptm0");

        store(kAtm, "Enable=true Name=nas0 LinkType=EoA LowerLayers=Device.DSL.Channel.1.");
        store(kAtmEthLink, "Enable=true Name=nas0 LowerLayers=Device.ATM.Link.1.");
        store("Device.IP.Interface.10",
              "Name=nas0 X_KORVEN_COM_UpStream=true LowerLayers=Device.Ethernet.Link.4");
        hardware("WANConnection.3", "ConnectionName=nas0 UciSection=wan10 BaseInterfaceName=nas0");

        store(kPortLink, "Enable=true LowerLayers=Device.Bridging.Bridge.1.Port.3.");
        store(kBridgeLink, "Enable=true LowerLayers=Device.Bridging.Bridge.1.");
    }

    void store(const std::string& sPath, const std::string& sValues)
    {
        db().store(sPath, sim::fields(sValues));
    }
    void hardware(const std::string& sChild, const std::string& sValues)
    {
        store(kNwHardwarePath + sChild, sValues);
    }

    // What a walk found, in one line.
    static std::string walk(Str sFrom, WalkMode uOper = CHECKING,
                            decltype(sl_getConnInfoFromDBConfig)* pfWalk = sl_getConnInfoFromDBConfig)
    {
        ConnL1Info xL1;
        if (pfWalk(sFrom, uOper, {}, xL1) != 0)
            return "refused";
        return Path::format("%s base=%s vlan=%d/%d%s%s", xL1.sL1MappingObjName.c_str(),
                            xL1.sBaseIface.c_str(), xL1.bVLAN, xL1.nVLANId, xL1.bMACVLAN ? " macvlan" : "",
                            xL1.bL1LinkEnabled ? " link" : "")
            .c_str();
    }

    // The result of a collector, and each object that it appended with its operation and the parameter set on
    // it.
    std::string collect(decltype(sl_getRouterObject)* pfCollector, Str sName, uint32_t unOper = OBJ_MODIFY)
    {
        const sim::Outcome xOutcome = gw.invoke([&](xSlRequest& xRequest) {
            Reply xReply(xRequest.pxObjList);
            ReplyObject xObj;
            const int nRet = pfCollector(sName, unOper, xReply, xObj);
            xObj.set("Enable", "false");
            return nRet;
        });
        std::string sAll = std::to_string(xOutcome.nResult);
        for (const sim::Record& xObject : xOutcome.aReply) {
            EXPECT_EQ(xObject.unOper, unOper);
            EXPECT_EQ(xObject.aValues, sim::fields("Enable=false"));
            sAll += ' ' + xObject.sPath;
        }
        return sAll;
    }
};
SL_BOTH_DOTS(LookupTest);

TEST_P(LookupTest, AWalkFindsTheHardwareBelowEveryKindOfChain)
{
    EXPECT_EQ(walk(kEthWanLink), "Device.Ethernet.Interface.5. base=eth1 vlan=0/-1 link");
    EXPECT_EQ(walk(kPpp), "Device.PTM.Link.1. base=ptm0 vlan=1/100 macvlan link");
    EXPECT_EQ(walk(kAtmEthLink), "Device.ATM.Link.1. base=nas0 vlan=0/-1");
    EXPECT_EQ(walk(kPortLink), "Device.Ethernet.Interface.2. base=eth0_2 vlan=0/-1 link");
    EXPECT_EQ(walk(kBridgeLink), ", base= vlan=0/-1 link");
    EXPECT_THAT(walk("Device.Ethernet.Link.1."), testing::EndsWith("Interface.4. base= vlan=0/-1 link"));
    store(kVlan, "VLANID=''");
    EXPECT_EQ(walk(kVlan, NON_CHECKING), "Device.PTM.Link.1. base=ptm0 vlan=1/0 macvlan");
}

TEST_P(LookupTest, TheOtherWalksGoOnThroughABridgesFirstPort)
{
    store("Device.Bridging.Bridge.1.Port.1", "LowerLayers=Device.Ethernet.Interface.4.");
    EXPECT_EQ(walk(kBridgeLink, CHECKING, sl_getInitConnInfoFromDBConfig),
              "Device.Ethernet.Interface.4. base=eth0_4 vlan=0/-1 link");
    EXPECT_EQ(sl_getL1Object(kBridgeLink), "Device.Ethernet.Interface.4.");

    ConnL1Info xL1;
    EXPECT_EQ(sl_getInitConnInfoFromDBConfig(kPpp, CHECKING, {}, xL1), 0);
    EXPECT_EQ(xL1.sEthLinkObjName, "Device.Ethernet.Link.3");
    EXPECT_EQ(xL1.sEthLinkIfname, "ptm0");
}

TEST_P(LookupTest, ADisabledLayerStopsOnlyACheckingWalk)
{
    const std::pair<const char*, const char*> aCases[] = {
        {kPpp, kPpp}, {kPpp, kVlan},       {kPtmEthLink, kPtmEthLink},
        {kPpp, kPtm}, {kAtmEthLink, kAtm}, {kPortLink, "Device.Bridging.Bridge.1.Port.3."}};
    for (const auto& [psTop, psLayer] : aCases) {
        SCOPED_TRACE(psLayer);
        for (const std::string sOff : {"false", "0"}) {
            store(psLayer, "Enable=" + sOff);
            EXPECT_EQ(walk(psTop), "refused");
            EXPECT_THAT(takeMessages(gw, LOG_CRIT),
                        ElementsAre(std::string("Object ") + psLayer + " is disabled\n"));
            EXPECT_NE(walk(psTop, NON_CHECKING), "refused");
            EXPECT_NE(sl_getL1Object(psTop), "");
            gw.clearRecords();
        }
        store(psLayer, "Enable=''");
        EXPECT_NE(walk(psTop), "refused");
        gw.clearRecords();
    }
}

TEST_P(LookupTest, HardwareMustBeExplicitlyEnabledAndTheFirstGroupOfAModeDecides)
{
    hardware("WANGroup.4",
             "Enable=false Mode=ETH InterfaceName=eth2 L1ObjectName=Device.Ethernet.Interface.50");
    store(kEthWanLink, "LowerLayers=Device.Ethernet.Interface.50.");
    EXPECT_EQ(walk(kEthWanLink), "Device.Ethernet.Interface.50. base=eth2 vlan=0/-1 link");

    hardware("WANGroup.1", "Enable=''");
    hardware("WANGroup.3", "Enable=false");
    hardware("LANGroup.2", "Enable=false");
    for (const char* psLink : {kEthWanLink, kAtmEthLink, kPortLink}) {
        EXPECT_EQ(walk(psLink), "refused") << psLink;
        EXPECT_NE(walk(psLink, NON_CHECKING), "refused") << psLink;
    }
    EXPECT_THAT(takeMessages(gw, LOG_INFO),
                Contains("WAN Mode with L1 Object Device.ATM.Link.1. is disabled\n"));
    EXPECT_NE(walk(kPpp), "refused");
}

TEST_P(LookupTest, OnlyPppoaDoesWithoutABaseInterface)
{
    store(kEthWanLink, "LowerLayers=Device.Ethernet.Interface.9.");
    store(kAtm, "Name=''");
    for (const char* psLink : {kEthWanLink, kAtmEthLink, "Device.Ethernet.Link.99."}) {
        EXPECT_EQ(walk(psLink, NON_CHECKING), "refused") << psLink;
        EXPECT_THAT(takeMessages(gw, LOG_ERR), ElementsAre("Unable to get Base interface name\n"));
    }
    store(kAtm, "LinkType=PPPoA");
    EXPECT_EQ(walk(kAtmEthLink), "Device.ATM.Link.1. base= vlan=0/-1");
}

TEST_P(LookupTest, AnImpossibleGroupCountHidesTheGroups)
{
    const DbList xHardware = readSubtree(kNwHardwarePath);
    for (const std::string sCount : {"0", "32767"}) {
        sl_setValue(xHardware, dm::NwHardware::WANGroupNumberOfEntries, sCount.c_str());
        bool bLink = false;
        EXPECT_EQ(sl_isL1Enabled(kPtm, {.xGroups = xHardware}, bLink), -1);
        EXPECT_THAT(takeMessages(gw, LOG_ERR),
                    ElementsAre("Invalid value of WAN Group Count [" + sCount + "]\n"));
    }
}

TEST_P(LookupTest, MacvlanFollowsTheGlobalSwitchAndThenTheGroup)
{
    const auto fnDecide = [](Str sL1Object, Str sMapping, bool bMACVLAN) {
        sl_CheckMACVLANSupport(sL1Object, sMapping, {}, bMACVLAN);
        return bMACVLAN;
    };
    const char* psLine = "Device.DSL.Channel.1.";
    hardware("", "MACVLANEnable=0");
    EXPECT_TRUE(fnDecide(psLine, kPtm, false));
    EXPECT_FALSE(fnDecide(psLine, kAtm, true));
    EXPECT_TRUE(fnDecide("Device.DSL.Channel.2.", kAtm, true));
    hardware("", "MACVLANEnable=false");
    EXPECT_FALSE(fnDecide(psLine, kPtm, true));
}

TEST_P(LookupTest, TheWayUpPrefersVlanThenPppThenIp)
{
    store("Device.PPP.Interface.2", "LowerLayers=Device.Ethernet.Link.3.");
    store("Device.IP.Interface.11", "LowerLayers=Device.Ethernet.VLANTermination.1");
    store("Device.IP.Interface.12", "LowerLayers=Device.Ethernet.Link.3.");
    store("Device.IP.Interface.13", "LowerLayers=Device.Ethernet.Link.3.");
    for (const char* psNext : {kPpp, "Device.IP.Interface.11.", "Device.PPP.Interface.2.",
                               "Device.IP.Interface.12.", "Device.IP.Interface.13."}) {
        EXPECT_EQ(sl_getMapObjFromEthLink(kPtmEthLink), psNext);
        db().remove(psNext);
    }
    EXPECT_EQ(sl_getMapObjFromEthLink(kPtmEthLink), "");
}

TEST_P(LookupTest, TheWayUpNeedsTheWholeLowerLayersValue)
{
    store("Device.IP.Interface.11", "LowerLayers=Device.Ethernet.Link.5.");
    EXPECT_EQ(sl_getMapObjFromBridgePort("Device.Bridging.Bridge.1.Port.3"), "Device.IP.Interface.11.");
    EXPECT_EQ(sl_findEthLinkMapping("Device.Ethernet.Interface.1."), "");
    EXPECT_EQ(sl_findUpperLayerMapping("Device.Ethernet.Interface.1.", Oid::BridgePort), "");
    // The loopback has no lower layer.
    EXPECT_EQ(sl_findIPMapping(""), "");

    EXPECT_EQ(sl_getMappingIPObjName("nas0"), "Device.IP.Interface.10.");
    EXPECT_EQ(sl_getMappingIPObjName("nas"), "");
    EXPECT_THAT(takeMessages(gw, LOG_ERR), ElementsAre("nas not found in Device.IP. Object !!!!! \n"));
}

TEST_P(LookupTest, CollectorsAppendTheObjectsOfAConnection)
{
    const std::string sRoutes = kForwardingTable;
    store(sRoutes + "4", "StaticRoute=true Interface=Device.IP.Interface.10.");
    store(sRoutes + "7", "StaticRoute=false Interface=Device.IP.Interface.10");
    store("Device.PPP.Interface.2", "Name=pppoe-wan4");
    store("Device.Bridging.Bridge.2.Port.2", "Name=eth0_2");

    EXPECT_EQ(collect(sl_getRouterObject, "Device.IP.Interface.10.", OBJ_DEL), "0 " + sRoutes + "7.");
    EXPECT_EQ(collect(sl_getDhcp4ClientObject, "Device.IP.Interface.2"), "0 Device.DHCPv4.Client.1.");
    EXPECT_EQ(collect(sl_getPPPObject, "pppoe-wan4"), "0 Device.PPP.Interface.2.");
    EXPECT_EQ(collect(sl_getBridgePortObject, "eth0_2", OBJ_DEL), "0 Device.Bridging.Bridge.2.Port.2.");
    EXPECT_EQ(collect(sl_getBridgePortObject, "eth0_2", OBJ_MODIFY), "-1");

    const sim::Outcome xOwnRoute = gw.invoke([](xSlRequest& xRequest) {
        Reply xReply(xRequest.pxObjList);
        return sl_populateRouterObject("Device.IP.Interface.20", xReply) +
               sl_populateRouterObject("Device.IP.Interface.10", xReply);
    });
    EXPECT_EQ(xOwnRoute.nResult, 0);
    EXPECT_THAT(xOwnRoute.aReply, ElementsAre(testing::Field(&sim::Record::sPath, sRoutes + "7.")));
}

TEST_P(LookupTest, CollectorsThatFindNothingAppendNothingAndSucceed)
{
    for (auto* pfCollector :
         {sl_getRouterObject, sl_getDhcp4ClientObject, sl_getPPPObject, sl_getBridgePortObject}) {
        EXPECT_EQ(collect(pfCollector, "Device.IP.Interface.20.", OBJ_DEL), "0");
        gw.platform().xAllocations.failAt(1);
        EXPECT_EQ(collect(pfCollector, "Device.IP.Interface.20.", OBJ_DEL), "-1");
    }
}

TEST_P(LookupTest, OnlyTheRouteCollectorForgivesAFailedAppend)
{
    gw.platform().xAllocations.failAt(2);
    EXPECT_EQ(collect(sl_getRouterObject, "Device.IP.Interface.2."), "0");
    gw.platform().xAllocations.failAt(2);
    EXPECT_EQ(collect(sl_getDhcp4ClientObject, "Device.IP.Interface.2."), "-1");
    EXPECT_THAT(takeMessages(gw, LOG_CRIT),
                ElementsAre("ZOBA_OBJECT_SET failed Device.Routing.Router.1.IPv4Forwarding.2.\n",
                            "ZOBA_OBJECT_SET failed for Device.DHCPv4.Client.1.\n"));
}

TEST_P(LookupTest, TheDefaultWanIsTheFirstThatSaysTrue)
{
    store("Device.IP.Interface.10", "X_KORVEN_COM_DefaultGateway=true");
    EXPECT_EQ(sl_getDefaultWANObjName(), "Device.IP.Interface.2.");
    store("Device.IP.Interface.2", "X_KORVEN_COM_DefaultGateway=1");
    EXPECT_EQ(sl_getDefaultWANObjName(), "Device.IP.Interface.10.");
    db().remove("Device.IP.Interface.10");
    EXPECT_EQ(sl_getDefaultWANObjName(), "");
}

TEST_P(LookupTest, TheLastWanIsNeverTheCurrentOne)
{
    const auto fnLast = [](Str sCurrent) {
        Path sLast;
        return sl_getLastWANConnection(sCurrent, sLast) == 0 ? sLast : Path("none");
    };
    EXPECT_EQ(fnLast("Device.IP.Interface.2."), "Device.IP.Interface.10.");
    // Of those that run.
    EXPECT_EQ(fnLast("Device.IP.Interface.10."), "Device.IP.Interface.2.");
    store("Device.IP.Interface.4", "Enable=true");
    EXPECT_EQ(fnLast("Device.IP.Interface.10."), "Device.IP.Interface.4.");
    gw.platform().xReads.failAt(1);
    EXPECT_EQ(fnLast("Device.IP.Interface.2."), "none");
    db().remove("Device.IP.Interface.4");
    db().remove("Device.IP.Interface.10");
    EXPECT_EQ(fnLast("Device.IP.Interface.2"), "none");
    db().remove("Device.IP.Interface.2");
    EXPECT_EQ(fnLast("Device.IP.Interface.4"), "none");
}

// A host that cannot answer has not said that the value is empty.
TEST_P(LookupTest, AFailedReadIsNoEmptyValue)
{
    store("Device.IP.Interface.10.IPv4Address.1", "X_KORVEN_COM_Description='x [MWAN1:member2]'");
    const auto fnRead = [](ParamId xId) {
        Value sValue = "unread";
        return std::to_string(readValue("Device.IP.Interface.10.", xId, sValue)) + ":" + sValue.c_str();
    };
    EXPECT_EQ(fnRead(dm::IpInterface::Name), "0:nas0");
    EXPECT_EQ(fnRead(dm::IpInterface::LowerLayers), "0:Device.Ethernet.Link.4");
    gw.platform().xReads.failAt(1);
    EXPECT_EQ(fnRead(dm::IpInterface::Name), "-1:");

    int nMetric = 7;
    gw.platform().xReads.failAt(1);
    EXPECT_EQ(readWanMetric("Device.IP.Interface.10.", nMetric), -1);
    EXPECT_EQ(nMetric, 7);
    EXPECT_EQ(readWanMetric("Device.IP.Interface.10.", nMetric), 0);
    EXPECT_EQ(nMetric, 12);
}

// A list that could not be made, a read that the host refused and one that it took are three answers.
TEST_P(LookupTest, AReadTellsWhetherItWasTaken)
{
    const auto fnRead = [] {
        const DbList xList = readSubtree("Device.IP.Interface.1.");
        return std::string(xList ? "made" : "none") + (xList.isRead() ? " read" : "") +
               (xList.refused() ? " refused" : "");
    };
    EXPECT_EQ(fnRead(), "made read");
    gw.platform().xReads.failAt(1);
    EXPECT_EQ(fnRead(), "made refused");
    gw.platform().xAllocations.failAt(1);
    EXPECT_EQ(fnRead(), "none");
}

TEST_P(LookupTest, TheMetricJoinsTheGroupAndMemberNumbers)
{
    const std::pair<const char*, int> aCases[] = {
        {"ETH WAN, Proto: DHCP", 999},
        {"ETH WAN, Proto: DHCP [MWAN1:member2]", 12},
        {"x [MWAN2:member10]", 210},
        {"Office [a:b] [MWAN1:member3]", 13},
        {"x [MWAN:m]", 0},
        {"x [MWAN99999999:member99999999]", INT_MAX},
        {"MWAN1:member2]", -1},
        {"Proto: DHCP [MWAN1]", -1},
        {"x [MWAN1:member2", -1},
    };
    for (const auto& [psDescription, nMetric] : aCases)
        EXPECT_EQ(sl_getWANMetric(psDescription), nMetric) << psDescription;
}

TEST_P(LookupTest, AWanHasVlanAndMacvlanNamesOnlyOverEthernetFrames)
{
    const auto fnNames = [](Str sConnection) {
        WanIfNames xNames;
        EXPECT_EQ(sl_getAllWANIfNames(sConnection, xNames), 0);
        return Path::format("%s|%s|%s", xNames.sBaseIface.c_str(), xNames.sVlanIfname.c_str(),
                            xNames.sMacvlanIfname.c_str());
    };
    EXPECT_EQ(fnNames("eth1"), "eth1||");
    EXPECT_EQ(fnNames("pppoe-wan4"), "ptm0|ptm0.100|ptm0_100_wan4");
    EXPECT_EQ(fnNames("unknown"), "||");
    store(kPtm, "Enable=false");
    EXPECT_EQ(fnNames("pppoe-wan4"), "||");

    hardware("WANGroup.3", "MACVLAN=true");
    EXPECT_EQ(fnNames("nas0"), "nas0||nas0_wan10");
    for (const std::string sLinkType : {"IPoA", "PPPoA"}) {
        store(kAtm, "LinkType=" + sLinkType);
        EXPECT_EQ(fnNames("nas0"), "nas0||");
    }
}

TEST_P(LookupTest, AConnectionIsLookedUpOnItsOwnSide)
{
    const ConnectionEntry xWan = sl_getUCISection("pppoe-wan4", true);
    EXPECT_EQ(xWan.sUCISection, "wan4");
    EXPECT_EQ(xWan.sConnObjName, "Device.X_KORVEN_COM_NwHardware.WANConnection.2.");
    EXPECT_EQ(sl_getUCISection("lo", false).sUCISection, "loopback");
    EXPECT_FALSE(sl_getUCISection("lo", true));
    for (const std::string& sPath : db().paths(kWanSide.psConnectionTable))
        db().remove(sPath);
    EXPECT_FALSE(sl_getUCISection("eth1", true));
    EXPECT_THAT(takeMessages(gw, LOG_ERR),
                ElementsAre("Connection Name (lo) not found in Database\n",
                            "Improper value of WAN Connection NumberOfEntries [0]\n"));
}

TEST_P(LookupTest, AnInterfaceLeadsToItsL1ObjectOrLeavesTheAnswerAlone)
{
    Value sL1Object;
    EXPECT_EQ(sl_getL1ObjNameFromBaseIfName("eth0_3", sL1Object), 0);
    EXPECT_EQ(sL1Object, "Device.Ethernet.Interface.3");
    EXPECT_EQ(sl_getL1ObjNameFromConnIfName("pppoe-wan4", true, sL1Object), 0);
    EXPECT_EQ(sl_getL1ObjNameFromBaseIfName("eth1", sL1Object), 0);
    EXPECT_EQ(sl_getL1ObjNameFromConnIfName("eth1", false, sL1Object), 0);
    EXPECT_EQ(sL1Object, "Device.DSL.Channel.1.");

    EXPECT_EQ(sl_isLANPort("eth0_4"), 0);
    EXPECT_EQ(sl_isLANPort("eth0"), -1);
    const DbList xHardware = readSubtree(kNwHardwarePath);
    EXPECT_EQ(sl_isLANPort("eth1", {.xGroups = xHardware}), -1);
}

TEST_P(LookupTest, ABridgeHoldsThePortsWhoseHardwareIsEnabled)
{
    const std::string sPorts = "Device.Bridging.Bridge.1.Port.";
    store(sPorts + "6", "Name=eth0_1.7 LowerLayers=Device.Ethernet.Interface.1.");
    store(sPorts + "7", "Name=nas0 LowerLayers=Device.ATM.Link.1.");
    store(sPorts + "8", "Name=ptm0 LowerLayers=Device.PTM.Link.1.");
    store(sPorts + "9", "Name=stranger LowerLayers=Device.Ethernet.Interface.1.");
    store(sPorts + "10", "Name=both LowerLayers=Device.WiFi.SSID.1.,Device.WiFi.SSID.2.");
    EXPECT_EQ(sl_getLANIfaceName("br-lan"), "eth0_1 eth0_2 eth0_3 eth0_4 eth0_1.7 nas0 ptm0 both");
    hardware("LANGroup.1", "Enable=false");
    hardware("WANGroup.3", "Enable=false");
    EXPECT_EQ(sl_getLANIfaceName("br-lan"), "eth0_2 eth0_3 eth0_4 ptm0 both");
    EXPECT_THAT(takeMessages(gw, LOG_ERR), IsEmpty());

    const std::string sTooLong = "eth0_2." + std::string(115, '9');
    store(sPorts + "4", "Name=" + sTooLong + " LowerLayers=Device.Ethernet.Interface.2.");
    EXPECT_EQ(sl_getLANIfaceName("br-lan"), "eth0_2 eth0_4 ptm0 both");
    EXPECT_THAT(takeMessages(gw, LOG_ERR), ElementsAre(testing::HasSubstr(sTooLong)));

    store(sPorts + "1", "Name=other");
    EXPECT_EQ(sl_getLANIfaceName("br-lan"), "");
    EXPECT_EQ(sl_getLANIfaceName("br-lan9"), "");
    EXPECT_THAT(takeMessages(gw, LOG_ERR), ElementsAre("Bridge Entry for Default LAN not found in DataBase\n",
                                                       "Invalid value of Bridge port count [0]\n"));
}

TEST_P(LookupTest, BridgesAndMembersMatchByWholeNames)
{
    store("Device.Bridging.Bridge.2", "X_KORVEN_COM_Name=br-lan2 X_KORVEN_COM_BridgeMembers=eth1.100");
    store("Device.Bridging.Bridge.3", "X_KORVEN_COM_Name=br-lan3 X_KORVEN_COM_BridgeMembers=nas0,eth1.10");
    store("Device.Bridging.Bridge.2.Port.2", "Name=eth1.100");
    EXPECT_EQ(sl_getBridgeName("eth1.10"), "br-lan3");
    EXPECT_EQ(sl_getBridgeName("eth1"), "");
    EXPECT_THAT(takeMessages(gw, LOG_CRIT), ElementsAre("eth1 is not found under any bridge\n"));
    EXPECT_EQ(sl_getBridgeMembers("br-lan3"), "nas0,eth1.10");
    EXPECT_EQ(sl_getBridgeMembers("br-"), "");
    EXPECT_EQ(sl_isBridged("eth1.100"), 0);
    EXPECT_EQ(sl_isBridged("eth1"), -1);
}

TEST_P(LookupTest, NoLookupLeaksWhicheverAllocationOrReadFails)
{
    store("Device.Bridging.Bridge.1.Port.6", "Name=nas0 LowerLayers=Device.ATM.Link.1.");
    for (sim::Fault* pxFault : {&gw.platform().xAllocations, &gw.platform().xReads}) {
        size_t unCall = 0;
        do {
            pxFault->failAt(++unCall);
            WanIfNames xNames;
            sl_getAllWANIfNames("pppoe-wan4", xNames);
            sl_getAllWANIfNames("nas0", xNames);
            sl_getLANIfaceName("br-lan");
            sl_findEthLinkMapping(kPtm);
            sl_getNextIPIndex();
            ASSERT_EQ(gw.platform().xHeap.liveBlocks(), 0U) << "call " << unCall;
        } while (pxFault->fired());
        pxFault->failAt(0);
        EXPECT_GT(unCall, 5U);
    }
}

} // namespace
