#include "common/address.h"

#include <climits>
#include <syslog.h>

#include "support/gateway_test.h"
#include "support/log_messages.h"

namespace {

class AddressTextTest : public GatewayTest {};

TEST_F(AddressTextTest, APrefixLengthFrom0To32HasAMask)
{
    const std::pair<int, const char*> aCases[] = {{0, "0.0.0.0"},
                                                  {1, "128.0.0.0"},
                                                  {20, "255.255.240.0"},
                                                  {31, "255.255.255.254"},
                                                  {32, "255.255.255.255"},
                                                  {33, ""},
                                                  {-1, ""},
                                                  {INT_MIN, ""}};
    for (const auto& [nPrefix, psMask] : aCases)
        EXPECT_EQ(sl_prefixToCIDR(nPrefix), psMask) << nPrefix;
}

TEST_F(AddressTextTest, OnlyTheConversionToANumberTakesShortForms)
{
    EXPECT_EQ(sl_validateIPv4Addr("192.0.2.1"), 0);
    EXPECT_EQ(sl_validateIPv4Addr("10.1.2"), -1);
    EXPECT_THAT(takeMessages(gw, LOG_ERR), testing::ElementsAre("\"10.1.2\" is Invalid IPv4 Address\n"));
    for (const char* psText : {"", "192.0.2.256", "192.0.2.1 x", "192.0.2.1/24", "::1"})
        EXPECT_EQ(sl_validateIPv4Addr(psText), -1) << psText;

    EXPECT_EQ(sl_ipv4StrToAddr("192.0.2.1"), 0xC0000201);
    EXPECT_EQ(sl_ipv4StrToAddr("10.1.2"), 0x0A010002U);
    EXPECT_EQ(sl_ipv4StrToAddr("gateway"), 0xFFFFFFFF);
    EXPECT_EQ(sl_ipv4StrToAddr(nullptr), 0U);
}

TEST_F(AddressTextTest, AnIpv6AddressMayHaveADecimalLengthUpTo128)
{
    const std::string sLongest = "2001:0db8:1111:2222:3333:4444:192.168.100.200";
    for (const auto& [sSuffix, nLength] : {std::pair{"", 0}, {"/0", 0}, {"/64", 64}, {"/128", 128}}) {
        const Ipv6Address xAddress =
            sl_validateIPv6Addr((sLongest + sSuffix).c_str()).value_or(Ipv6Address{"invalid"});
        EXPECT_EQ(xAddress.sAddress, sLongest.c_str());
        EXPECT_EQ(xAddress.nPrefixLen, nLength);
    }
    // 4294967360 is 64 once it has wrapped around.
    for (const char* psText : {"::1/129", "::1/-1", "::1/", "::1/ 64", "::1/+64", "::1/64/64",
                               "::1/6$(reboot)", "::1/4294967360", "/64", "192.0.2.1", ""})
        EXPECT_FALSE(sl_validateIPv6Addr(psText)) << psText;
    EXPECT_FALSE(sl_validateIPv6Addr(("::1/" + std::string(500, '0') + ";reboot").c_str()));
    EXPECT_FALSE(sl_validateIPv6Addr(std::string(500, ':').c_str()));
}

} // namespace
