#include "common/connection_kind.h"

#include "common/database.h"
#include "support/gateway_test.h"

namespace {

// Besides the factory's loopback, LAN bridge and Ethernet WAN: PPPoE on VLAN 100 (IP interface 4 over PPP
// interface 1), and an IP interface on a VLAN termination, named without its final dot.
class ConnectionKindTest : public GatewayTest {
protected:
    ConnectionKindTest()
    {
        db().store("Device.Ethernet.VLANTermination.1.",
                   sim::fields("VLANID=100 LowerLayers=Device.Ethernet.Link.2."));
        db().store("Device.PPP.Interface.1.",
                   sim::fields("Name=pppoe-wan4 LowerLayers=Device.Ethernet.VLANTermination.1."));
        db().store("Device.IP.Interface.4.",
                   sim::fields("Name=pppoe-wan4 LowerLayers=Device.PPP.Interface.1."));
        db().store("Device.IP.Interface.5.",
                   sim::fields("Name=eth1.100 LowerLayers=Device.Ethernet.VLANTermination.1"));
    }

    static std::string kindOf(const std::string& sObjName, bool bWAN, const DeviceStack* pxWalked = nullptr,
                              Str sUCISection = "wan")
    {
        const DbList xList = readSubtree(sObjName.c_str());
        Object xTop = xList.first(Oid::IpInterface);
        if (!xTop)
            xTop = xList.first(Oid::PppInterface);
        const ConnKind xKind = connectionKind(xTop, bWAN, sUCISection, pxWalked);
        std::string sKind = xKind.bPPP ? "ppp" : "ip";
        if (xKind.bLoopback)
            sKind += " loopback";
        if (xKind.bVLAN)
            sKind += " vlan=" + std::to_string(xKind.nVLANId);
        if (xKind.bLanVlan)
            sKind += " lan-vlan";
        return sKind;
    }
};

TEST_F(ConnectionKindTest, ComesFromTheChainAndNotFromTheNames)
{
    EXPECT_EQ(kindOf("Device.IP.Interface.3.", false, nullptr, "loopback"), "ip loopback");
    // A host need not store that the loopback is one.
    db().store("Device.IP.Interface.3.", sim::fields("Loopback="));
    EXPECT_EQ(kindOf("Device.IP.Interface.3.", false, nullptr, "loopback"), "ip loopback");
    EXPECT_EQ(kindOf("Device.IP.Interface.1.", false), "ip");
    EXPECT_EQ(kindOf("Device.IP.Interface.2.", true), "ip");
    EXPECT_EQ(kindOf("Device.IP.Interface.4.", true), "ppp");
    EXPECT_EQ(kindOf("Device.PPP.Interface.1.", true), "ppp");
    // Only a walk reads the VLAN's id; without one, a VLAN right under the IP interface is seen all the same.
    EXPECT_EQ(kindOf("Device.IP.Interface.5.", true), "ip vlan=-1");
    EXPECT_EQ(kindOf("Device.IP.Interface.5.", false), "ip vlan=-1 lan-vlan");
}

TEST_F(ConnectionKindTest, TakesTheVlanFromAWalkWhereThereWasOne)
{
    const DeviceStack xOnVlan = {.sBaseIface = "eth1", .bVLAN = true, .nVLANId = 100};
    EXPECT_EQ(kindOf("Device.IP.Interface.4.", true, &xOnVlan), "ppp vlan=100");
    EXPECT_EQ(kindOf("Device.IP.Interface.5.", false, &xOnVlan), "ip vlan=100 lan-vlan");
    const DeviceStack xPlain = {.sBaseIface = "eth1"};
    EXPECT_EQ(kindOf("Device.IP.Interface.5.", false, &xPlain), "ip");
}

} // namespace
