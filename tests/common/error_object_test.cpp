#include "common/error_object.h"

#include <syslog.h>

#include "support/gateway_test.h"
#include "support/log_messages.h"

namespace {

constexpr const char* kRefused = "Device.Bridging.Bridge.1.";

class ErrorObjectTest : public GatewayTest {
protected:
    // As the handlers do, it names the object by a text inside the list that is about to be replaced.
    sim::Outcome refuse(const xErrInfo& xError)
    {
        return gw.invoke(
            [&](xSlRequest& xRequest) {
                return sl_WANPrepareErrorObj(xRequest, Objects(xRequest.pxObjList).all().last().name(),
                                             xError);
            },
            {{"Device.IP.Interface.1."}, {kRefused, OBJ_DEL, sim::fields("Enable=true")}});
    }
};

TEST_F(ErrorObjectTest, ARefusedObjectCarriesTheCodeAndReplacesTheRequest)
{
    const sim::Outcome xOutcome = refuse({-259});
    EXPECT_EQ(xOutcome.nResult, -259);
    ASSERT_EQ(xOutcome.aReply.size(), 1U);
    const sim::Record& xObject = xOutcome.aReply[0];
    EXPECT_EQ(xObject.sPath, kRefused);
    EXPECT_EQ(xObject.unOid, 0xFEFD);
    EXPECT_EQ(xObject.unSid, sim::kServiceId);
    EXPECT_EQ(xObject.unOper, 4U);
    EXPECT_THAT(xObject.aValues, testing::IsEmpty());
}

TEST_F(ErrorObjectTest, ARefusedParameterCarriesTheCodeInsteadOfItsObject)
{
    const sim::Outcome xOutcome = refuse({-247, "Name", "br-lan"});
    EXPECT_EQ(xOutcome.nResult, -247);
    ASSERT_EQ(xOutcome.aReply.size(), 1U);
    EXPECT_EQ(xOutcome.aReply[0].unOid, 0);
    ASSERT_EQ(xOutcome.aReply[0].aValues, sim::fields("Name=br-lan"));
    EXPECT_EQ(xOutcome.aReply[0].aValues.front().unId, 0xFF09);
}

TEST_F(ErrorObjectTest, WithoutMemoryTheRequestStaysAsItWas)
{
    size_t unAllocation = 0;
    for (const char* psMessage : {"ZOBA_CREATE_OBJ failed for ErrObj\n",
                                  "ZOBA_OBJECT_SET failed for ErrObj[Device.Bridging.Bridge.1.]\n"}) {
        gw.platform().xAllocations.failAt(++unAllocation);
        const sim::Outcome xOutcome = refuse({-259});
        EXPECT_EQ(xOutcome.nResult, -212);
        EXPECT_EQ(xOutcome.aReply.size(), 2U);
        EXPECT_THAT(takeMessages(gw, LOG_CRIT), testing::Contains(psMessage));
    }
}

} // namespace
