#include "host/rings.h"

#include <cstring>

#include "host/errors.h"
#include "host/platform.h"

namespace sim {
namespace {

template <class Item>
std::vector<Item*> nodesAfter(ListHead& xStart, size_t unLinkOffset)
{
    std::vector<Item*> apxNodes;
    for (ListHead* pxLink = xStart.pxNext; pxLink != &xStart; pxLink = pxLink->pxNext) {
        if (pxLink == nullptr)
            misuse("a list's head was never linked to itself");
        apxNodes.push_back(reinterpret_cast<Item*>(reinterpret_cast<char*>(pxLink) - unLinkOffset));
    }
    return apxNodes;
}

template <class Item>
Item* newNode()
{
    return static_cast<Item*>(Platform::current().xHeap.allocate(1, sizeof(Item)));
}

void makeEmpty(ListHead& xHead)
{
    xHead = {&xHead, &xHead};
}

void linkLast(ListHead& xHead, ListHead& xLink)
{
    xLink = {&xHead, xHead.pxPrev};
    xHead.pxPrev->pxNext = &xLink;
    xHead.pxPrev = &xLink;
}

template <size_t N>
std::string textIn(const char (&acField)[N])
{
    if (strnlen(acField, N) == N)
        misuse("a text in a list has no terminator");
    return acField;
}

void checkLengths(const Fields& aFields)
{
    for (const Field& xField : aFields) {
        if (xField.sName.size() >= MAX_NAME_SIZE || xField.sValue.size() >= MAX_VALUE_SIZE)
            throw Error(xField.sName + " is too long for the host");
    }
}

void appendParams(ParamList* pxHead, const Fields& aFields)
{
    for (const Field& xField : aFields)
        appendParam(pxHead, xField.sName, xField.unId, xField.sValue, xField.unFlag);
}

} // namespace

std::vector<ObjList*> objectsOf(ObjList* pxStart)
{
    return nodesAfter<ObjList>(pxStart->xOlist, offsetof(ObjList, xOlist));
}

std::vector<ParamList*> paramsOf(ParamList* pxHead)
{
    return nodesAfter<ParamList>(pxHead->xPlist, offsetof(ParamList, xPlist));
}

ObjList* appendObject(ObjList* pxList, std::string_view sName, uint16_t unSid, uint16_t unOid,
                      uint32_t unOper, uint32_t unFlag)
{
    auto* pxObject = newNode<ObjList>();
    putText(pxObject->sObjName, MAX_NAME_SIZE, sName);
    pxObject->unSid = unSid;
    pxObject->unOid = unOid;
    pxObject->unObjOper = unOper;
    pxObject->unObjFlag = unFlag;
    makeEmpty(pxObject->xParamList.xPlist);
    linkLast(pxList->xOlist, pxObject->xOlist);
    return pxObject;
}

ParamList* appendParam(ParamList* pxHead, std::string_view sName, uint16_t unId, std::string_view sValue,
                       uint32_t unFlag)
{
    auto* pxParam = newNode<ParamList>();
    putText(pxParam->sParamName, MAX_NAME_SIZE, sName);
    putText(pxParam->sParamValue, MAX_VALUE_SIZE, sValue);
    pxParam->unParamId = unId;
    pxParam->unParamFlag = unFlag;
    linkLast(pxHead->xPlist, pxParam->xPlist);
    return pxParam;
}

void freeObject(ObjList* pxObject)
{
    Heap& xHeap = Platform::current().xHeap;
    for (ParamList* pxParam : paramsOf(&pxObject->xParamList))
        xHeap.release(pxParam);
    pxObject->xOlist.pxPrev->pxNext = pxObject->xOlist.pxNext;
    pxObject->xOlist.pxNext->pxPrev = pxObject->xOlist.pxPrev;
    xHeap.release(pxObject);
}

ObjList* toList(const Records& aObjects)
{
    for (const Record& xObject : aObjects) {
        if (xObject.sPath.size() >= MAX_NAME_SIZE)
            throw Error("a path is too long for the host");
        checkLengths(xObject.aValues);
    }
    auto* pxList = newNode<ObjList>();
    makeEmpty(pxList->xOlist);
    for (const Record& xObject : aObjects) {
        ObjList* pxObject =
            appendObject(pxList, xObject.sPath, xObject.unSid, xObject.unOid, xObject.unOper, xObject.unFlag);
        appendParams(&pxObject->xParamList, xObject.aValues);
    }
    return pxList;
}

ParamList* toList(const Fields& aFields)
{
    checkLengths(aFields);
    auto* pxHead = newNode<ParamList>();
    makeEmpty(pxHead->xPlist);
    appendParams(pxHead, aFields);
    return pxHead;
}

Records toRecords(ObjList* pxList)
{
    Records aObjects;
    for (ObjList* pxObject : objectsOf(pxList)) {
        aObjects.push_back({textIn(pxObject->sObjName), pxObject->unObjOper, toFields(&pxObject->xParamList),
                            pxObject->unObjFlag, pxObject->unOid, pxObject->unSid});
    }
    return aObjects;
}

Fields toFields(ParamList* pxHead)
{
    Fields aFields;
    for (const ParamList* pxParam : paramsOf(pxHead)) {
        aFields.push_back({textIn(pxParam->sParamName), textIn(pxParam->sParamValue), pxParam->unParamId,
                           pxParam->unParamFlag});
    }
    return aFields;
}

void putText(char* pcField, size_t unSize, std::string_view sText)
{
    if (sText.size() >= unSize)
        misuse("a text of " + std::to_string(sText.size()) + " characters was given for a field of " +
               std::to_string(unSize));
    std::memmove(pcField, sText.data(), sText.size());
    pcField[sText.size()] = '\0';
}

} // namespace sim
