// The host's callback table, and the other way to read its database.
#include <algorithm>
#include <cstdarg>

#include "host/errors.h"
#include "host/platform.h"
#include "host/rings.h"
#include "platform/nurb.h"

namespace sim {
namespace {

// Implements the calls through which the library reads the database, sends notifications and asks
// for its log setting, all acting on the current Platform. A database read is parsed from its
// variable arguments into groups, and each group then appends either matching nodes or whole
// subtrees to the caller's list. nurb_getValue serves the same data by replacing the OBJ_GET
// objects of a message with their subtrees. Calls that break the interface end in misuse, while a
// read that xReads strikes returns -1.
struct ReadGroup {
    std::string sPath;
    uint32_t unOption;
    Fields aPairs;
};

// Gives only the wanted parameters, or all of them when none is named.
void appendNode(ObjList* pxList, const Node& xNode, const Fields& aWanted = {})
{
    ObjList* pxObject = appendObject(pxList, Platform::current().nameOf(xNode), 0, xNode.type().unOid, 0, 0);
    const std::vector<ParamType>& aParams = xNode.type().aParams;
    for (size_t unAt = 0; unAt < aParams.size(); ++unAt) {
        if (aWanted.empty() || aWanted.has(aParams[unAt].sName))
            appendParam(&pxObject->xParamList, aParams[unAt].sName, aParams[unAt].unId, xNode.valueAt(unAt),
                        0);
    }
}

void appendSubtrees(ObjList* pxList, std::string_view sPath)
{
    for (const Node* pxTop : Platform::current().xDatabase.select(sPath))
        pxTop->visit([pxList](const Node& xNode) { appendNode(pxList, xNode); });
}

void appendMatches(ObjList* pxList, const ReadGroup& xGroup)
{
    Fields aConditions = xGroup.aPairs;
    // A pair with the placeholder value names a parameter to return and sets no condition. If no
    // pair remains, every node under the path matches.
    std::erase_if(aConditions, [](const Field& xPair) { return xPair.sValue == SEARCH_ANY_VALUE; });
    for (const Node* pxNode : Platform::current().xDatabase.select(xGroup.sPath)) {
        const auto fnHolds = [pxNode](const Field& xPair) {
            return pxNode->value(xPair.sName) == xPair.sValue;
        };
        // A search with a real condition gives the whole node, and one with placeholders alone
        // gives just the named parameters. Enable with the value true returns all parameters of
        // each enabled node, while Enable with SEARCH_ANY_VALUE returns Enable alone.
        if (std::all_of(aConditions.begin(), aConditions.end(), fnHolds))
            appendNode(pxList, *pxNode, aConditions.empty() ? xGroup.aPairs : Fields());
    }
}

std::vector<ReadGroup> readGroups(va_list xArgs)
{
    std::vector<ReadGroup> aGroups;
    while (const char* psText = va_arg(xArgs, const char*)) {
        // The prefix is what tells a new path from the name of a pair. The first argument opens a
        // group whatever it holds, so an empty path gets as far as the caller, which refuses it.
        if (aGroups.empty() || std::string_view(psText).starts_with("Device.")) {
            aGroups.push_back({psText, va_arg(xArgs, uint32_t), {}});
            if (aGroups.back().unOption != SOPT_OBJVALUE && aGroups.back().unOption != SOPT_SEARCH)
                misuse("a database read has an unknown option");
        } else if (const char* psValue = va_arg(xArgs, const char*)) {
            aGroups.back().aPairs.push_back({psText, psValue});
        } else {
            misuse("a database read has a name without a value");
        }
    }
    return aGroups;
}

int getValueFromDb(ObjList* pxList, xDbReadStatus* pxStatus, ...)
{
    if (pxList == nullptr || pxStatus == nullptr)
        misuse("a database read was given a null pointer");
    va_list xArgs;
    va_start(xArgs, pxStatus);
    const std::vector<ReadGroup> aGroups = readGroups(xArgs);
    va_end(xArgs);

    const auto fnHasNoPath = [](const ReadGroup& xGroup) { return xGroup.sPath.empty(); };
    // All groups are checked before the first one appends anything, so a refused read leaves
    // pxList as it was.
    if (Platform::current().xReads.strikes() || aGroups.empty() ||
        std::any_of(aGroups.begin(), aGroups.end(), fnHasNoPath))
        return -1;
    for (const ReadGroup& xGroup : aGroups) {
        if (xGroup.unOption == SOPT_SEARCH)
            appendMatches(pxList, xGroup);
        else
            appendSubtrees(pxList, xGroup.sPath);
    }
    return 0;
}

int sendNotify(xNotifyMsg* pxMsg, uint32_t unCount)
{
    if (pxMsg == nullptr || pxMsg->pxParamList == nullptr || unCount != 1)
        misuse("a notification must be one message with a payload list");
    Platform::current().aSent.push_back({pxMsg->unNotifyId, toFields(pxMsg->pxParamList)});
    return 0;
}

uint32_t getLogSetting(uint16_t /*unSid*/)
{
    return Platform::current().unLogSetting;
}

} // namespace

xSlHostCtx* hostCallbacks()
{
    // The initialisers follow the order of xSlHostCtx: sendNotify is slot 1, getLogSetting slot 4
    // and getValueFromDb slot 5. The table is static, so the returned pointer stays valid.
    static xSlHostCtx xCallbacks = {nullptr, sendNotify, nullptr, nullptr, getLogSetting, getValueFromDb};
    return &xCallbacks;
}

} // namespace sim

int nurb_getValue(xNurbMsg* pxMsg)
{
    if (pxMsg == nullptr || pxMsg->pxObjList == nullptr || pxMsg->unOper != SL_OP_GET)
        sim::misuse("nurb_getValue needs a GET message with a list");
    if (sim::Platform::current().xReads.strikes())
        return -1;
    for (ObjList* pxWanted : sim::objectsOf(pxMsg->pxObjList)) {
        if (pxWanted->unObjOper == OBJ_GET) {
            // The path is read from the request object itself, so the subtree must be appended
            // before that object is freed.
            sim::appendSubtrees(pxMsg->pxObjList, pxWanted->sObjName);
            sim::freeObject(pxWanted);
        }
    }
    return 0;
}
