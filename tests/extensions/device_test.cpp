#include "extensions/device.h"

#include "common/database.h"
#include "support/gateway_test.h"

namespace {

class DeviceQueryTest : public BothDotsTest {
protected:
    void store(const std::string& sPath, const std::string& sValues)
    {
        db().store(sPath, sim::fields(sValues));
    }
};
SL_BOTH_DOTS(DeviceQueryTest);

TEST_P(DeviceQueryTest, ThreeRangesArePrivate)
{
    for (const auto& [unFirst, unLast] :
         {std::pair{0x0A000000U, 0x0AFFFFFFU}, {0xAC100000U, 0xAC1FFFFFU}, {0xC0A80000U, 0xC0A8FFFFU}}) {
        EXPECT_EQ(tavik_validateIPv4PrivateAdd(unFirst - 1), -1);
        EXPECT_EQ(tavik_validateIPv4PrivateAdd(unFirst), 0);
        EXPECT_EQ(tavik_validateIPv4PrivateAdd(unLast), 0);
        EXPECT_EQ(tavik_validateIPv4PrivateAdd(unLast + 1), -1);
    }
}

TEST_P(DeviceQueryTest, TheKernelLearnsOnlyHostAddressesOfProperNames)
{
    for (const char* psAddress : {"255.255.255.255", "0.1.2.3", "127.255.0.1", "224.0.0.1", "239.255.255.255",
                                  "169.254.7.7", "10.1.2", "", "10.0.0.1\nclear"})
        tavik_setIpAddr("eth1", psAddress);
    for (const char* psIfname : {"", "eth1\nclear_ipv4", "eth1 10.0.0.2"})
        tavik_setIpAddr(psIfname, "10.0.0.1");
    tavik_setIpAddr(nullptr, nullptr);

    tavik_setIpAddr("lan2", "192.168.1.1");
    tavik_setIpAddr("br-lan", "223.255.255.255");
    tavik_setIpAddr("eth1", "240.0.0.0");
    tavik_setIpAddr("eth1", "255.255.255.254/24");
    EXPECT_EQ(gw.files().read("/proc/tavik_cmd"), "set_ipv4 br-lan2 192.168.1.1\n"
                                                  "set_ipv4 br-lan 223.255.255.255\n"
                                                  "set_ipv4 eth1 240.0.0.0\n"
                                                  "set_ipv4 eth1 255.255.255.254\n");
}

TEST_P(DeviceQueryTest, TheStartIsDoneOnceItsFlagFileExists)
{
    EXPECT_EQ(tavik_isInitDone(), -1);
    gw.files().write("/tmp/init_done", "");
    EXPECT_EQ(tavik_isInitDone(), 0);
}

TEST_P(DeviceQueryTest, TheFirstTwoInterfacesAndTheCurrentOneCountAsDefault)
{
    const auto fnDefaults = [] {
        std::string sDefaults;
        for (const std::string sInstance : {"1", "2", "3", "11", "20", "30"}) {
            if (sl_getDefWan(("Device.IP.Interface." + sInstance + (GetParam() ? "." : "")).c_str()) == 0)
                sDefaults += sInstance + ' ';
        }
        return sDefaults;
    };
    for (const std::string sCurrent : {"Device.IP.Interface.3", "Device.IP.Interface.3."}) {
        store("Device.X_TAVIK_CurrentNetwork", "WanIpInterface=" + sCurrent);
        EXPECT_EQ(fnDefaults(), "1 2 3 ");
    }
    gw.platform().xReads.failAt(1);
    EXPECT_EQ(fnDefaults(), "1 2 ");
    store("Device.X_TAVIK_CurrentNetwork", "WanIpInterface=''");
    EXPECT_EQ(fnDefaults(), "1 2 3 11 20 30 ");
}

TEST_P(DeviceQueryTest, OnlyTheTagOnItsFirstAddressMakesAMultiWanMember)
{
    const std::string sTagged = "X_KORVEN_COM_Description='x [MWAN1:member2]'";
    store("Device.IP.Interface.10.IPv4Address.1", sTagged);
    store("Device.IP.Interface.1.IPv4Address.2", sTagged);
    const DbList xIp = readSubtree("Device.IP.");
    EXPECT_EQ(tavik_sl_isMultiWan(xIp, "Device.IP.Interface.10"), 0);
    EXPECT_EQ(tavik_sl_isMultiWan(xIp, "Device.IP.Interface.10."), 0);
    EXPECT_EQ(tavik_sl_isMultiWan(xIp, "Device.IP.Interface.1"), -1);
    EXPECT_EQ(tavik_sl_isMultiWan({}, "Device.IP.Interface.10"), -1);
}

TEST_P(DeviceQueryTest, ABridgeMemberIsAWholeNameInAnEnabledBridge)
{
    store("Device.Bridging.Bridge.2", "Enable=false X_KORVEN_COM_BridgeMembers=nas0,eth1.100");
    EXPECT_EQ(tavik_sl_isBridgeMember("eth1.100"), -1);
    for (const std::string sEnable : {"1", "TRUE"}) {
        store("Device.Bridging.Bridge.2", "Enable=" + sEnable);
        EXPECT_EQ(tavik_sl_isBridgeMember("eth1.100"), 0);
    }
    EXPECT_EQ(tavik_sl_isBridgeMember("eth1.10"), -1);
    EXPECT_EQ(tavik_sl_isBridgeMember(nullptr), -1);
}

TEST_P(DeviceQueryTest, BridgeModeMeansABridgedDefaultGateway)
{
    const std::string sBridged = "AddressingType=X_KORVEN_COM_Bridged";
    // Neither the LAN nor the neighbour of a default gateway without an address counts.
    store("Device.IP.Interface.1", "X_KORVEN_COM_DefaultGateway=true");
    store("Device.IP.Interface.1.IPv4Address.1", sBridged);
    store("Device.IP.Interface.4", "Name=nas0 X_KORVEN_COM_DefaultGateway=true");
    store("Device.IP.Interface.40.IPv4Address.1", sBridged);
    EXPECT_EQ(tavik_sl_isBridgeMode(), 0);

    store("Device.IP.Interface.40", "X_KORVEN_COM_DefaultGateway=True");
    EXPECT_EQ(tavik_sl_isBridgeMode(), 1);
    gw.platform().xReads.failAt(1);
    EXPECT_EQ(tavik_sl_isBridgeMode(), 0);
    gw.platform().xAllocations.failAt(1);
    EXPECT_EQ(tavik_sl_isBridgeMode(), -1);
}

} // namespace
