/*
 * Exercises three independent helpers for error replies, process lookup and path parsing, calling
 * each one directly against the simulated gateway's files and records.
 */
#include "network_dns/lan_checks.h"

#include "support/gateway_test.h"

namespace {

class LanChecksTest : public GatewayTest {};

TEST_F(LanChecksTest, AnErrorWithoutAParameterMarksThemAll)
{
    const sim::Outcome xRefused = gw.invoke(
        [](xSlRequest& xRequest) {
            EXPECT_EQ(lan_prepareErrorObj(xRequest, Object(), {-217}), -208);
            return lan_prepareErrorObj(xRequest, Objects(xRequest.pxObjList).all().last(), {-217, "", "no"});
        },
        sim::records("set Device.DNS.Client Enable=1\nset Device.DNS.Relay Enable=1 Status=Enabled"));
    ASSERT_EQ(xRefused.aReply.size(), 1U);
    EXPECT_EQ(xRefused.aReply[0].aValues, sim::fields("Enable=no Status=no"));
    // 0xFF27 is -217 held in 16 bits: 0x10000 - 0xFF27 = 0xD9 = 217.
    EXPECT_THAT(xRefused.aReply[0].aValues, testing::Each(testing::Field(&sim::Field::unId, 0xFF27)));
}

TEST_F(LanChecksTest, AProcessIsFoundByItsProgram)
{
    gw.files().write("/proc/17/cmdline", "dnsmasq2");
    gw.files().write("/proc/self/cmdline", "dnsmasq");
    EXPECT_EQ(dnsmasq_getRunningStatus("dnsmasq"), -1);
    // The explicit length of 10 keeps the NUL between program and argument (7 + 1 + 2 characters);
    // without it the string would end after dnsmasq.
    gw.files().write("/proc/42/cmdline", std::string("dnsmasq\0-k", 10));
    EXPECT_EQ(dnsmasq_getRunningStatus("dnsmasq"), 42);
}

TEST_F(LanChecksTest, AnInstanceNumberIsTheComponentAtTheIndex)
{
    // Components count from zero, so index 3 of Device.IP.Interface.12 is the 12. A missing
    // component yields 0.
    EXPECT_EQ(dnsmasq_getInstanceNumber("Device.IP.Interface.12", 3), 12);
    EXPECT_EQ(dnsmasq_getInstanceNumber("Device.IP.Interface.3.IPv4Address.7.", 3), 3);
    EXPECT_EQ(dnsmasq_getInstanceNumber("Device.IP.Interface.3.IPv4Address.7.", 5), 7);
    for (const char* psPath : {"Device.IP.Interface.", "Device.7", ""})
        EXPECT_EQ(dnsmasq_getInstanceNumber(psPath, 3), 0) << psPath;
}

} // namespace
