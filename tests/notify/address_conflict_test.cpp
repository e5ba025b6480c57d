/*
 * Gives the WAN an address that may fall in the LAN's subnet and checks whether the LAN moves,
 * where it moves to and which address is remembered for a later return. Each table row sets up the
 * LAN, the remembered address and the WAN's type, and one address event then triggers the
 * decision. The results are read from the database, the network section, the commands and the
 * messages, which must agree with each other. A separate test covers a LAN that cannot be changed.
 */
#include "transcript.h"

namespace {

using testing::Contains;
using testing::Not;

const std::string kLanAddress = "Device.IP.Interface.1.IPv4Address.1";
constexpr const char* kRemembered = "Device.X_TAVIK_WanLanConflict.OriginalLanIP";
constexpr const char* kBounce = "/usr/sbin/tavik_cmd.sh lan_link_downup &";
constexpr const char* k24 = "255.255.255.0";

// The lease is pasted behind ipaddr= in the event, so it holds the prefix as well. The WAN type
// comes last because it has a default that many rows leave alone.
struct Conflict {
    const char* psName;
    std::string sLan;
    std::string sMask;
    std::string sRemembered;
    std::string sLease;
    std::string sLanAfter;
    std::string sRememberedAfter;
    std::string sWanType = "DHCP";
};

const Conflict kConflicts[] = {
    {"MovesDown", "192.168.1.100", k24, "", "192.168.1.50 prefix=24", "192.168.0.100", "192.168.1.100"},
    {"MovesUpFromTheLowestSubnet", "192.168.0.1", k24, "0.0.0.0", "192.168.0.50 prefix=24", "192.168.1.1",
     "192.168.0.1"},
    {"MovesByTheSizeOfTheSubnet", "172.16.0.1", "255.255.0.0", "", "172.16.9.9 prefix=16", "172.17.0.1",
     "172.16.0.1"},
    {"BorrowsAcrossOctets", "10.1.0.1", "255.255.255.128", "", "10.1.0.9 prefix=25", "10.0.255.129",
     "10.1.0.1"},
    {"MovesBack", "192.168.5.1", k24, "192.168.9.1", "192.168.5.20 prefix=24", "192.168.9.1", "0.0.0.0"},
    {"NotBackIntoTheWansSubnet", "192.168.4.1", k24, "192.168.5.1", "192.168.4.20 prefix=23", "192.168.3.1",
     "192.168.4.1"},
    {"NotBackNextToAPppAddress", "192.168.5.1", k24, "192.168.5.1", "192.168.5.20 prefix=32", "192.168.4.1",
     "192.168.5.1", "X_KORVEN_COM_PPPoE"},
    {"NotBackToAnotherHostNumber", "192.168.5.1", k24, "192.168.9.2", "192.168.5.20 prefix=24", "192.168.4.1",
     "192.168.5.1"},
    {"NotBackToAPublicAddress", "192.168.5.1", k24, "203.0.113.1", "192.168.5.20 prefix=24", "192.168.4.1",
     "192.168.5.1"},
    {"StaysWithoutAPrivateNeighbour", "10.0.0.1", "255.0.0.0", "", "10.2.3.4 prefix=24", "10.0.0.1", ""},
    {"StaysForAnotherSubnet", "192.168.1.1", k24, "192.168.9.1", "192.168.2.50 prefix=24", "192.168.1.1",
     "192.168.9.1"},
    {"StaysForAPublicAddress", "172.32.0.1", "255.255.0.0", "", "172.32.0.9 prefix=16", "172.32.0.1", ""},
    {"StaysForAnInvalidAddress", "192.168.1.1", k24, "", "192.168.1.500 prefix=24", "192.168.1.1", ""},
    {"StaysForAStaticWan", "192.168.1.1", k24, "", "192.168.1.50 prefix=24", "192.168.1.1", "", "Static"},
    {"StaysForPppoa", "192.168.1.1", k24, "", "192.168.1.50 prefix=32", "192.168.1.1", "",
     "X_KORVEN_COM_PPPoA"},
};

class LanConflictTest : public BothDotsTableTest<Conflict> {};
SL_BOTH_DOTS_TABLE(LanConflictTest, kConflicts);

TEST_P(LanConflictTest, KeepsTheLanOutOfTheWansSubnet)
{
    const Conflict& xRow = row();
    db().store(kLanAddress, {{"IPAddress", xRow.sLan}, {"SubnetMask", xRow.sMask}});
    db().store("Device.X_TAVIK_WanLanConflict", {{"OriginalLanIP", xRow.sRemembered}});
    boot();
    db().store("Device.IP.Interface.2.IPv4Address.1", {{"AddressingType", xRow.sWanType}});
    // Taken after start-up and before the event, as the reference for the options that must not
    // change.
    const sim::Fields aStarted = gw.uci("lan");

    const sim::Outcome xUp = run("notify 69 conn_ifname=eth1 connname=wan2 ipaddr=" + xRow.sLease);

    EXPECT_EQ(xUp.nResult, 0);
    EXPECT_EQ(value("Device.IP.Interface.2.Status"), "Up");
    EXPECT_THAT(db().values(kLanAddress),
                HasFields("IPAddress=" + xRow.sLanAfter + " SubnetMask=" + xRow.sMask));
    EXPECT_THAT(gw.uci("lan"), HasFields("ipaddr=" + xRow.sLanAfter + " netmask=" + xRow.sMask));
    // Only the address moves: the section keeps every other option that start-up gave it.
    const auto withoutAddress = [](sim::Fields aOptions) {
        std::erase_if(aOptions, [](const sim::Field& xOption) { return xOption.sName == "ipaddr"; });
        return aOptions;
    };
    EXPECT_THAT(withoutAddress(gw.uci("lan")), testing::UnorderedElementsAreArray(withoutAddress(aStarted)));
    EXPECT_EQ(value(kRemembered), xRow.sRememberedAfter);
    // An unchanged LAN must not be bounced and leaves just the WAN's own messages.
    if (xRow.sLanAfter == xRow.sLan) {
        EXPECT_THAT(xUp.asCommands, Not(Contains(kBounce)));
        EXPECT_THAT(xUp.sentIds(), testing::ElementsAre(71, 137, 2));
    } else {
        EXPECT_THAT(xUp.asCommands, Contains(kBounce));
        // A moving LAN is announced as down first (1, 135, 81), then 88 reports the old and new
        // address, and the WAN's messages follow last.
        EXPECT_THAT(xUp.sentIds(), testing::ElementsAre(1, 135, 81, 88, 71, 137, 2));
        EXPECT_THAT(xUp.sent(88), HasFields("old_ipaddr=" + xRow.sLan + " new_ipaddr=" + xRow.sLanAfter));
    }
}

class LanMoveTest : public BothDotsTest {};
SL_BOTH_DOTS(LanMoveTest);

TEST_P(LanMoveTest, StoresNothingWhenTheLanCannotBeChanged)
{
    boot();
    // Points the LAN's link at another lower layer, Interface.99, so that the attempt to move the
    // LAN fails.
    run("store Device.Ethernet.Link.1 LowerLayers=Device.Ethernet.Interface.99.");

    const sim::Outcome xUp = run("notify 69 conn_ifname=eth1 connname=wan2 ipaddr=192.168.1.50 prefix=24");

    EXPECT_EQ(xUp.nResult, 0);
    // The WAN keeps its address although it lies in the LAN's subnet. The LAN's address and the
    // remembered one stay as they were, so a failed move leaves no half-stored state.
    EXPECT_EQ(value("Device.IP.Interface.2.IPv4Address.1.IPAddress"), "192.168.1.50");
    EXPECT_EQ(value(kLanAddress + ".IPAddress"), "192.168.1.1");
    EXPECT_EQ(value(kRemembered), "");
    EXPECT_THAT(xUp.asCommands, Not(Contains(kBounce)));
}

} // namespace
