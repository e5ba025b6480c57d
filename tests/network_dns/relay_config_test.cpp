/*
 * Feeds pairs of relay and client records to dns_getCfgFromDbObj and checks the two decisions that
 * the resulting configuration gives. Following the LAN takes either object's Enable=1, while being
 * active depends on the last usable word for both switch and status.
 */
#include "network_dns/relay_config.h"

#include "support/gateway_test.h"

namespace {

class DnsRelayConfigTest : public GatewayTest {};

// The database answers in the order it is asked: the relay's object, then the client's.
TEST_F(DnsRelayConfigTest, EachDecisionTakesTheSwitchesItFollows)
{
    // Fourth row: the relay is off and Disabled, but the client read after it says 1 and Enabled,
    // so both decisions are true. In the fifth, the client's Enable=true does not count as on,
    // which leaves no switch at 1 and both decisions false.
    const struct {
        const char* psObjects;
        bool bFollowsLan;
        bool bActive;
    } axCases[] = {
        {"set Device.DNS.Relay Enable=1 Status=Enabled", true, true},
        {"set Device.DNS.Client Enable=1 Status=Enabled", true, true},
        {"set Device.DNS.Relay Enable=1 Status=Enabled\nset Device.DNS.Client Enable=0 Status=Enabled", true,
         false},
        {"set Device.DNS.Relay Enable=0 Status=Disabled\nset Device.DNS.Client Enable=1 Status=Enabled", true,
         true},
        {"set Device.DNS.Relay Enable=0 Status=Enabled\nset Device.DNS.Client Enable=true Status=Enabled",
         false, false},
        // Where the client says nothing, or names no known status, the relay's word stands.
        {"set Device.DNS.Relay Enable=1 Status=Enabled\nset Device.DNS.Client Status=Starting", true, true},
        {"set Device.DNS.Relay Enable=1 Status=Error\nset Device.DNS.Client Enable=1 Status=Starting", true,
         false},
        {"set Device.DNS.Relay Enable=0 Status=Enabled\nset Device.DNS.Client Enable=1", true, true},
    };
    for (const auto& xCase : axCases) {
        gw.invoke(
            [&](xSlRequest& xRequest) {
                // A fresh configuration for each row keeps the switches of one row out of the
                // next.
                DnsRelayConfig xConfig;
                EXPECT_EQ(dns_getCfgFromDbObj(xRequest.pxObjList, xConfig), 0);
                EXPECT_EQ(xConfig.followsLan(), xCase.bFollowsLan) << xCase.psObjects;
                EXPECT_EQ(xConfig.isActive(), xCase.bActive) << xCase.psObjects;
                return 0;
            },
            sim::records(xCase.psObjects));
    }
}

} // namespace
