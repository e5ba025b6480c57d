#include "host/host.h"

#include <algorithm>
#include <deque>

#include "host/errors.h"
#include "host/reply.h"
#include "host/rings.h"
#include "platform/zoba.h"

namespace sim {
namespace {

constexpr int kActivationNeeded = 10;
constexpr size_t kMaxFollowUps = 1000;
constexpr size_t kMaxKeptErrors = 1000;

xSlRequest requestFor(uint32_t unOps, uint32_t unFrom = 0)
{
    xSlRequest xRequest = {};
    xRequest.unSid = kServiceId;
    xRequest.unOps = unOps;
    xRequest.unFrom = unFrom;
    // No handler gives this, so a result that was never written shows.
    xRequest.nResult = INT32_MIN;
    return xRequest;
}

Records withIds(Records aObjects)
{
    for (Record& xObject : aObjects) {
        const ObjectType* pxType = typeAt(xObject.sPath);
        if (pxType == nullptr)
            continue;
        xObject.unOid = pxType->unOid;
        for (Field& xField : xObject.aValues) {
            if (const auto unParam = pxType->paramIndex(xField.sName))
                xField.unId = pxType->aParams[*unParam].unId;
        }
    }
    return aObjects;
}

template <class Item>
void prepend(std::vector<Item>& aItems, const std::vector<Item>& aEarlier)
{
    aItems.insert(aItems.begin(), aEarlier.begin(), aEarlier.end());
}

} // namespace

Host::Host(Entry pfEntry, const xSlRegistration& xRegistration, std::string_view sFactory)
    : m_pfEntry(pfEntry),
      m_aunSubscribed(xRegistration.punNotify, xRegistration.punNotify + xRegistration.unNotifyCount)
{
    database().load(sFactory);
}

Outcome Host::init()
{
    Outcome xOutcome = send(requestFor(SL_OP_INIT));
    store(xOutcome, xOutcome.aReply);
    return finish(std::move(xOutcome));
}

Outcome Host::uninit()
{
    return finish(send(requestFor(SL_OP_UNINIT)));
}

Outcome Host::tick()
{
    return finish(send(requestFor(SL_OP_TIMERACTION)));
}

Outcome Host::notify(uint32_t unId, const Fields& aPayload)
{
    return finish(deliver({unId, aPayload}));
}

Outcome Host::modify(uint32_t unFrom, const Records& aObjects)
{
    std::vector<std::string> asPrepared;
    Outcome xOutcome;
    try {
        xOutcome = call(SL_OP_MODIFY, unFrom, prepare(aObjects, asPrepared));
    } catch (const Error&) {
        withdraw(asPrepared);
        throw;
    }

    if ((unFrom & TR69) != 0 && (xOutcome.nResult == 0 || xOutcome.nResult == kActivationNeeded))
        xOutcome = storeAndActivate(std::move(xOutcome), asPrepared);
    else if (xOutcome.nResult == 0)
        store(xOutcome, xOutcome.aReply, asPrepared);
    else
        withdraw(asPrepared);
    return finish(std::move(xOutcome));
}

Outcome Host::get(std::string_view sPath)
{
    Records aObjects;
    for (const Node* pxTop : database().select(sPath)) {
        pxTop->visit([&](const Node& xNode) {
            aObjects.push_back(xNode.record());
            aObjects.back().sPath = m_xPlatform.nameOf(xNode);
        });
    }
    if (aObjects.empty())
        throw Error("no such object: " + std::string(sPath));
    return finish(call(SL_OP_GET, 0, aObjects));
}

Outcome Host::call(uint32_t unOps, uint32_t unFrom, const Records& aObjects)
{
    xSlRequest xRequest = requestFor(unOps, unFrom);
    if ((unOps & (SL_OP_GET | SL_OP_MODIFY)) != 0 && (unOps & SL_OP_INIT) == 0)
        xRequest.pxObjList = toList(withIds(aObjects));
    return send(xRequest);
}

Outcome Host::invoke(const std::function<int(xSlRequest&)>& fnHandler, const Records& aObjects,
                     const Fields& aPayload)
{
    xSlRequest xRequest = requestFor(0);
    xRequest.pxObjList = toList(withIds(aObjects));
    xRequest.pxParamList = toList(aPayload);
    return exchange(xRequest, [&](xSlRequest& xLent) { xLent.nResult = fnHandler(xLent); });
}

// Lends the request out, takes down what happened, and frees the request's lists.
Outcome Host::exchange(xSlRequest xRequest, const std::function<void(xSlRequest&)>& fnServe)
{
    m_xPlatform.asCommands.clear();
    m_xPlatform.aSent.clear();
    ParamList* pxPayload = xRequest.pxParamList;
    fnServe(xRequest);

    Outcome xOutcome;
    xOutcome.nResult = xRequest.nResult;
    xOutcome.asCommands = std::exchange(m_xPlatform.asCommands, {});
    xOutcome.aSent = std::exchange(m_xPlatform.aSent, {});
    if (xRequest.pxObjList != nullptr) {
        xOutcome.aReply = toRecords(xRequest.pxObjList);
        zoba_delObj(xRequest.pxObjList, SOPT_OBJVALUE, ZOBA_FREE_HEAD);
    }
    if (pxPayload != nullptr)
        zoba_delParam(pxPayload, SOPT_OBJVALUE);
    for (const Record& xObject : xOutcome.aReply) {
        if (!xOutcome.xRefusal)
            xOutcome.xRefusal = refusalOf(xObject);
    }
    return xOutcome;
}

Outcome Host::send(const xSlRequest& xRequest)
{
    return exchange(xRequest, [this](xSlRequest& xLent) { m_pfEntry(hostCallbacks(), &xLent); });
}

Outcome Host::deliver(const Message& xMessage)
{
    xSlRequest xRequest = requestFor(SL_OP_NOTIFY);
    xRequest.unNotifyId = xMessage.unId;
    xRequest.pxParamList = toList(xMessage.aPayload);
    Outcome xOutcome = send(xRequest);
    xOutcome.xDelivered = xMessage;
    store(xOutcome, xOutcome.aReply);
    return xOutcome;
}

// Delivers what the library sent to itself, and what that makes it send, until it is quiet.
Outcome Host::finish(Outcome xOutcome)
{
    std::deque<Message> aQueue(xOutcome.aSent.begin(), xOutcome.aSent.end());
    for (; !aQueue.empty(); aQueue.pop_front()) {
        if (std::count(m_aunSubscribed.begin(), m_aunSubscribed.end(), aQueue.front().unId) == 0)
            continue;
        if (xOutcome.aFollowUps.size() == kMaxFollowUps)
            misuse("the library keeps notifying itself");
        const Outcome& xFollowUp = xOutcome.aFollowUps.emplace_back(deliver(aQueue.front()));
        aQueue.insert(aQueue.end(), xFollowUp.aSent.begin(), xFollowUp.aSent.end());
    }
    return xOutcome;
}

void Host::store(Outcome& xOutcome, const Records& aObjects, const std::vector<std::string>& asPrepared)
{
    for (const std::string& sError : applyReply(database(), aObjects, asPrepared)) {
        xOutcome.asReplyErrors.push_back(sError);
        if (m_asReplyErrors.size() < kMaxKeptErrors)
            m_asReplyErrors.push_back(sError);
    }
}

// Makes the empty instances of the adds, and names every object by number as this host names objects.
Records Host::prepare(Records aObjects, std::vector<std::string>& asPrepared)
{
    for (Record& xObject : aObjects) {
        const ObjectType* pxType = typeAt(xObject.sPath);
        if ((xObject.unOper & OBJ_ADD) == 0 || pxType == nullptr || !pxType->bTable)
            continue;
        Node* pxNode = database().add(xObject.sPath);
        if (pxNode == nullptr)
            throw Error("there is no object to hold " + xObject.sPath);
        xObject.sPath = asPrepared.emplace_back(pxNode->path());
        if (xObject.aValues.has("Alias"))
            pxNode->set("Alias", xObject.aValues["Alias"]);
    }
    for (Record& xObject : aObjects) {
        const Node& xNode = database().at(xObject.sPath);
        xObject.sPath = m_xPlatform.nameOf(xNode);
        for (Field& xField : xObject.aValues) {
            if (!xNode.type().paramIndex(xField.sName))
                throw Error(xNode.path() + " has no parameter " + xField.sName);
            xField.sValue = database().resolveAliases(xField.sValue);
        }
    }
    return aObjects;
}

void Host::withdraw(const std::vector<std::string>& asPrepared)
{
    for (auto xAt = asPrepared.rbegin(); xAt != asPrepared.rend(); ++xAt)
        database().remove(*xAt);
}

// The activation carries the objects that differed, and the deleted ones, which stay stored until it is over.
Outcome Host::storeAndActivate(Outcome xCompared, const std::vector<std::string>& asPrepared)
{
    Records aKept;
    Records aToActivate;
    for (const Record& xObject : xCompared.aReply) {
        const bool bDeleted = (xObject.unOper & OBJ_DEL) != 0;
        if (!bDeleted)
            aKept.push_back(xObject);
        if (bDeleted || (xCompared.nResult == kActivationNeeded && (xObject.unOper & NEED_ACTIVATE) != 0))
            aToActivate.push_back(xObject);
    }
    xCompared.nCompared = xCompared.nResult;
    store(xCompared, aKept, asPrepared);
    if (aToActivate.empty())
        return xCompared;

    Outcome xOutcome = call(SL_OP_MODIFY | SL_OP_ACTIVATE, TR69, aToActivate);
    if (xOutcome.nResult == 0)
        store(xOutcome, xOutcome.aReply);
    xOutcome.nCompared = xCompared.nCompared;
    prepend(xOutcome.aSent, xCompared.aSent);
    prepend(xOutcome.asCommands, xCompared.asCommands);
    prepend(xOutcome.asReplyErrors, xCompared.asReplyErrors);
    return xOutcome;
}

} // namespace sim
