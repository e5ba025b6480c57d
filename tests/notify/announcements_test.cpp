/*
 * Checks what is sent out when interfaces and connections come, change or go. The table half boots
 * a gateway, builds a WAN stack by a web request, then raises events 69 and 70 for its top
 * interface and compares the interface messages 80 and 81 with the row. The other half calls the
 * two sending functions directly and varies their arguments.
 */
#include "connection/acceleration.h"
#include "connection/announcements.h"
#include "transcript.h"

namespace {

using namespace transcript;
using testing::ElementsAre;

// The fragments are joined top layer first, with each open value completed by the text that
// follows. A layer can name the one below before that is added, since the whole stack goes in as
// one web request.
const std::string kDhcpOver = "add Device.DHCPv4.Client Enable=true Interface=Device.IP.Interface.c\n"
                              "add Device.IP.Interface Alias=c Enable=true LowerLayers=";
const std::string kPppOver =
    "add Device.IP.Interface Alias=c Enable=true LowerLayers=Device.PPP.Interface.c\n"
    "add Device.PPP.Interface Alias=c Enable=true Username=u Password=p LowerLayers=";
const std::string kVlanOver = "Device.Ethernet.VLANTermination.c\n"
                              "add Device.Ethernet.VLANTermination Alias=c Enable=true VLANID=7 LowerLayers=";
const std::string kLinkOver =
    "Device.Ethernet.Link.c\nadd Device.Ethernet.Link Alias=c Enable=true LowerLayers=";
// Ends in an open LinkType=, so a row over ATM closes it with EoA or PPPoA and not with a path.
const std::string kCircuit =
    "Device.ATM.Link.c\nadd Device.ATM.Link Alias=c Enable=true DestinationAddress=8/35 "
    "Encapsulation=LLC LowerLayers=Device.DSL.Channel.1. LinkType=";

struct Stack {
    const char* psName;
    std::string sObjects;
    const char* psIfname;
    // An interface's name, followed by its base where that is told.
    Lines asAdded;
    // Shorter than asAdded where a device below stays: AtmMacvlan announces nas0 on the way up but
    // gives up nas0_wan8 alone.
    Lines asDeleted;
};

// Names are listed from the bottom layer up. A dot in the device below turns into an underscore in
// the MACVLAN's name, so nas0.7 carries nas0_7_wan8.
const Stack kStacks[] = {
    {"Vlan", kDhcpOver + kVlanOver + kLinkOver + "Device.Ethernet.Interface.5.", "eth1.7", {"eth1.7"}, {}},
    {"Macvlan",
     kDhcpOver + kLinkOver + "Device.PTM.Link.1.",
     "ptm0_wan8",
     {"ptm0_wan8 iface_base=ptm0"},
     {"ptm0_wan8 iface_base=ptm0"}},
    {"AtmMacvlan",
     kDhcpOver + kLinkOver + kCircuit + "EoA",
     "nas0_wan8",
     {"nas0", "nas0_wan8 iface_base=nas0"},
     {"nas0_wan8 iface_base=nas0"}},
    {"PppoeAtmVlanMacvlan",
     kPppOver + kVlanOver + kLinkOver + kCircuit + "EoA",
     "pppoe-wan8",
     {"nas0", "nas0.7", "nas0_7_wan8 iface_base=nas0.7", "pppoe-wan8"},
     {"nas0_7_wan8 iface_base=nas0.7", "pppoe-wan8"}},
    {"Pppoa", kPppOver + kLinkOver + kCircuit + "PPPoA", "pppoa-wan8", {"pppoa-wan8"}, {"pppoa-wan8"}},
};

class AccelerationTest : public BothDotsTableTest<Stack> {
protected:
    void expectSweep(uint32_t unEvent, const std::string& sId, const Lines& asInterfaces)
    {
        Lines asSent = sent(gw.notify(unEvent, {{"conn_ifname", row().psIfname}, {"connname", "wan8"}}));
        // Messages without an interface name are dropped, so the comparison covers the interface
        // sweep alone, in its order.
        std::erase_if(asSent,
                      [](const std::string& sLine) { return sLine.find("iface_name") == sLine.npos; });
        Lines asExpected;
        for (const std::string& sInterface : asInterfaces)
            asExpected.push_back(sId + " iface_name=" + sInterface + " iface_flag=1");
        EXPECT_EQ(asSent, asExpected);
    }
};
SL_BOTH_DOTS_TABLE(AccelerationTest, kStacks);

TEST_P(AccelerationTest, TakesEveryLayerAndGivesUpOnlyTheConnectionsOwn)
{
    sim::Fields aHardware = sim::standardHardware();
    // The last field is the ATM group's MACVLAN.
    aHardware.back().sValue = "true";
    boot(aHardware);
    ASSERT_EQ(run("web\n" + row().sObjects).nResult, 0);

    expectSweep(69, "80", row().asAdded);
    expectSweep(70, "81", row().asDeleted);
}

class AnnouncementTest : public GatewayTest {
protected:
    void SetUp() override { boot(); }
};

// The same base is passed for every name, so the name alone decides whether it is told: nas0_wan8
// keeps it, nas0 and eth1.7 do not.
TEST_F(AnnouncementTest, TellsTheAcceleratorTheBaseOfAMacvlanOnly)
{
    const std::pair<std::string, bool> aCases[] = {
        {"eth1_wan8", true}, {"nas0_wan8", true},   {"nas0", false},      {"eth1.7", false},
        {"br-lan2", false},  {"pppoe-wan8", false}, {"pppoa-wan8", false}};
    for (const auto& xCase : aCases) {
        const sim::Outcome xAdded = gw.invoke(
            [&](xSlRequest&) { return sl_sendZRTNotification(xCase.first.c_str(), "base", true, OBJ_ADD); });
        EXPECT_THAT(sent(xAdded), ElementsAre("80 iface_name=" + xCase.first +
                                              (xCase.second ? " iface_base=base" : "") + " iface_flag=1"));
    }
}

// Ids are 55, 56 and 57 for add, delete and modify, 100 and 101 for a bridged connection added or
// deleted, and 120 and 121 for the IPv6 side of an add or delete. A modify with IPv6 sends 57
// twice. bSkipMain leaves out the 55, and a link that is not enabled leaves out the 120.
TEST_F(AnnouncementTest, ChoosesAChangesIdsByActionKindAndIpv6)
{
    // Ends open so that a case adds the type, which is sent without its X_KORVEN_COM_ prefix.
    const std::string sKind = " conntype=PTM mappingobj=Device.IP.Interface.8. addrtype=";
    const std::string sWhole = " connname=wan8 conn_ifname=new default_wan=1" + sKind;
    const std::string sModified = "57 connname=wan8 old_conn_ifname=old new_conn_ifname=new" + sKind;
    const struct {
        const char* psAddrType;
        ConnChange xChange;
        Lines asSent;
    } aCases[] = {
        {"DHCP", {.bIPv6Enable = true}, {"55" + sWhole + "DHCP", "120" + sWhole + "DHCP"}},
        {"DHCP", {.bIPv6Enable = true, .bLinkEnabled = false}, {"55" + sWhole + "DHCP"}},
        {"DHCP", {.bIPv6Enable = true, .bSkipMain = true}, {"120" + sWhole + "DHCP"}},
        {"Bridged", {}, {"100" + sWhole + "Bridged"}},
        {"X_KORVEN_COM_Bridged", {.unAction = OBJ_DEL}, {"101" + sWhole + "Bridged"}},
        {"X_KORVEN_COM_PPPoE",
         {.unAction = OBJ_DEL, .bIPv6Enable = true},
         {"56" + sWhole + "PPPoE", "121" + sWhole + "PPPoE"}},
        {"X_KORVEN_COM_PPPoA",
         {.unAction = OBJ_MODIFY, .sOldIfname = "old", .bIPv6Enable = true},
         {sModified + "PPPoA", sModified + "PPPoA"}},
    };
    for (const auto& xCase : aCases) {
        const Connection xConn = {
            "wan8", "new", "Device.IP.Interface.8.", xCase.psAddrType, "Device.PTM.Link.1.", true, true};
        const sim::Outcome xChanged = gw.invoke([&](xSlRequest& xRequest) {
            return sl_sendConnModNotification(&xRequest, xConn, xCase.xChange);
        });
        EXPECT_EQ(sent(xChanged), xCase.asSent);
    }
}

} // namespace
