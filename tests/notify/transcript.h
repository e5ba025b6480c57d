// A request's reply and notifications as lines of text, for tests that care about their order.
#pragma once

#include "common/lists.h"
#include "notify/notify.h"
#include "support/gateway_test.h"

namespace transcript {

using Lines = std::vector<std::string>;

inline std::string line(std::string sHead, const sim::Fields& aFields)
{
    for (const sim::Field& xField : aFields)
        sHead += " " + xField.sName + "=" + xField.sValue;
    return sHead;
}

// "137 event=net_up"
inline Lines sent(const sim::Outcome& xOutcome)
{
    Lines asLines;
    for (const sim::Message& xMessage : xOutcome.aSent)
        asLines.push_back(line(std::to_string(xMessage.unId), xMessage.aPayload));
    return asLines;
}

// "set Device.IP.Interface.2 Status=Up". The DNS relay's objects are left to its own tests.
inline Lines reply(const sim::Outcome& xOutcome)
{
    Lines asLines;
    for (const sim::Record& xObject : xOutcome.aReply) {
        const std::string sOper = xObject.unOper == OBJ_ADD      ? "add "
                                  : xObject.unOper == OBJ_DEL    ? "delete "
                                  : xObject.unOper == OBJ_MODIFY ? "set "
                                                                 : "? ";
        if (!xObject.sPath.starts_with("Device.DNS."))
            asLines.push_back(line(sOper + std::string(sim::withoutDot(xObject.sPath)), xObject.aValues));
    }
    return asLines;
}

// Serves a notification once with all its memory, and then with each allocation failing in turn.
// It has to fail or give the whole reply; a multi-WAN membership may also be dropped. Nothing is stored.
inline void expectWholeReplyOrFailure(sim::Gateway& gw, uint32_t unId, const std::string& sPayload)
{
    const auto serve = [&](size_t unFailAt) {
        const auto handle = [&](xSlRequest& xRequest) {
            // A notification comes without objects.
            const ObjectList xUnused(std::exchange(xRequest.pxObjList, nullptr));
            xRequest.unNotifyId = unId;
            gw.platform().xAllocations.failAt(unFailAt);
            return sl_handleNetworkNotify(&xRequest);
        };
        return gw.invoke(handle, {}, sim::fields(sPayload));
    };
    const Lines asWhole = reply(serve(0));
    ASSERT_FALSE(asWhole.empty());
    for (size_t unCall = gw.platform().xAllocations.count(); unCall > 0; --unCall) {
        const sim::Outcome xShort = serve(unCall);
        const bool bDidNothing = unId == NOTIFY_MWAN_INFO && xShort.aReply.empty() &&
                                 xShort.asCommands.empty() && xShort.aSent.empty();
        EXPECT_TRUE(xShort.nResult == -1 || bDidNothing || reply(xShort) == asWhole)
            << sPayload << ", allocation " << unCall;
    }
}

} // namespace transcript
