#include "common/lists.h"

#include "common/connection_objects.h"
#include "common/path.h"
#include "platform/zoba.h"

namespace {

// The host keeps its memory statistics under the place where its own header allocates list heads.
constexpr const char* kListHeader = "zoba_objlist.h";
constexpr int kObjHeadLine = 99;
constexpr int kParamHeadLine = 187;

size_t countNodes(Object xObj)
{
    return 1 + xObj.params().size();
}

size_t countNodes(Objects xList)
{
    size_t unNodes = 0;
    for (Object xObj : xList)
        unNodes += countNodes(xObj);
    return unNodes;
}

} // namespace

size_t Params::size() const
{
    size_t unSize = 0;
    for (Iterator xAt = begin(); xAt != end(); ++xAt)
        ++unSize;
    return unSize;
}

Param Params::find(uint16_t unId) const
{
    if (m_pxHead == nullptr)
        return Param();
    for (ListHead* pxLink = m_pxHead->pxPrev; pxLink != m_pxHead; pxLink = pxLink->pxPrev) {
        if (nodeOf(pxLink)->unParamId == unId)
            return Param(nodeOf(pxLink));
    }
    return Param();
}

Param Params::find(Str sName) const
{
    Param xFound;
    for (Param xParam : *this) {
        if (xParam.name() == sName)
            xFound = xParam;
    }
    return xFound;
}

Path Object::path() const
{
    return dotted(name());
}

void Object::setOperation(uint32_t unOper) const
{
    if (m_pxNode != nullptr)
        m_pxNode->unObjOper = unOper;
}

namespace {

const ViewHead* viewOf(const ObjList* pxHead)
{
    return pxHead != nullptr && pxHead->unOid == ViewHead::kMark ? reinterpret_cast<const ViewHead*>(pxHead)
                                                                 : nullptr;
}

} // namespace

ObjectRange::Iterator::Iterator(ObjList* pxHead, int nOid, int nLimit) : m_nOid(nOid), m_nLeft(nLimit)
{
    if (const ViewHead* pxView = viewOf(pxHead)) {
        pxHead = pxView->pxWhole;
        m_pxOnly = pxView->pxOnly;
    }
    m_pxHead = pxHead != nullptr ? &pxHead->xOlist : nullptr;
    m_pxLink = m_pxHead;
    ++*this;
}

void ObjectRange::Iterator::operator++()
{
    if (m_pxLink == nullptr || m_nLeft <= 0) {
        m_pxLink = nullptr;
        return;
    }
    --m_nLeft;
    for (m_pxLink = m_pxLink->pxNext; m_pxLink != m_pxHead; m_pxLink = m_pxLink->pxNext) {
        if ((m_nOid == kAnyOid || node()->unOid == m_nOid) &&
            (m_pxOnly == nullptr || m_pxOnly->holds(node())))
            return;
    }
    m_pxLink = nullptr;
}

int ObjectRange::count() const
{
    int nCount = 0;
    for (Iterator xAt = begin(); xAt != end(); ++xAt)
        ++nCount;
    return nCount;
}

Object ObjectRange::nth(int nPosition) const
{
    int nAt = 0;
    for (Object xObj : *this) {
        if (++nAt == nPosition)
            return xObj;
    }
    return Object();
}

Object ObjectRange::last() const
{
    Object xLast;
    for (Object xObj : *this)
        xLast = xObj;
    return xLast;
}

Object ObjectRange::find(ParamId xId, Str sValue) const
{
    for (Object xObj : *this) {
        if (xObj[xId] == sValue)
            return xObj;
    }
    return Object();
}

Object ObjectRange::findLast(ParamId xId, Str sValue) const
{
    Object xFound;
    for (Object xObj : *this) {
        if (xObj[xId] == sValue)
            xFound = xObj;
    }
    return xFound;
}

Object ObjectRange::findReferenceTo(ParamId xId, Str sPath) const
{
    for (Object xObj : *this) {
        if (samePath(xObj[xId], sPath))
            return xObj;
    }
    return Object();
}

Object ObjectRange::having(uint32_t unOperBits) const
{
    for (Object xObj : *this) {
        if (xObj.has(unOperBits))
            return xObj;
    }
    return Object();
}

Object ObjectRange::at(Str sPath) const
{
    for (Object xObj : *this) {
        if (samePath(xObj.name(), sPath))
            return xObj;
    }
    return Object();
}

Object ObjectRange::below(Str sPath) const
{
    for (Object xObj : *this) {
        if (isBelow(xObj.name(), sPath))
            return xObj;
    }
    return Object();
}

bool Objects::shows(Object xObj) const
{
    const ViewHead* pxView = viewOf(m_pxHead);
    return pxView == nullptr || pxView->pxOnly->holds(xObj.node());
}

ObjList* Objects::head() const
{
    const ViewHead* pxView = viewOf(m_pxHead);
    return pxView != nullptr ? pxView->pxWhole : m_pxHead;
}

Value Objects::value(ParamId xId) const
{
    Value sValue;
    sl_getValue(*this, xId, sValue);
    return sValue;
}

// The host's copy functions have no result, so what they left out shows only in the number of nodes.
bool Objects::appendCopy(Object xObj) const
{
    const size_t unExpected = countNodes(whole()) + countNodes(xObj);
    if (head() != nullptr)
        zoba_copyObjList(head(), SOPT_OBJVALUE, xObj.node());
    return countNodes(whole()) == unExpected;
}

bool Objects::appendCopies(Objects xSource) const
{
    const size_t unExpected = countNodes(whole()) + countNodes(xSource.whole());
    if (head() != nullptr && xSource)
        zoba_copyCompleteObjList(head(), SOPT_OBJVALUE, xSource.head());
    return countNodes(whole()) == unExpected;
}

void Objects::clear() const
{
    if (head() != nullptr)
        zoba_delObj(head(), SOPT_OBJVALUE, ZOBA_KEEP_HEAD);
}

ObjectList ObjectList::create(Caller xCaller)
{
    ObjectList xList(ZOBA_CREATE_OBJ());
    if (!xList)
        SL_LOG_FOR(xCaller, ERROR, "ZOBA_CREATE_OBJ() Failed");
    return xList;
}

ObjectList& ObjectList::operator=(ObjectList&& xOther) noexcept
{
    reset(xOther.release());
    return *this;
}

ObjList* ObjectList::release()
{
    ObjList* pxHead = m_pxHead;
    m_pxHead = nullptr;
    return pxHead;
}

void ObjectList::reset(ObjList* pxOwned)
{
    if (m_pxHead != nullptr)
        zoba_delObj(m_pxHead, SOPT_OBJVALUE, ZOBA_FREE_HEAD);
    m_pxHead = pxOwned;
}

ParameterList::ParameterList() : m_pxHead(ZOBA_CREATE_PARAM()), m_bWhole(m_pxHead != nullptr) {}

ParameterList::~ParameterList()
{
    if (m_pxHead != nullptr)
        zoba_delParam(m_pxHead, SOPT_OBJVALUE);
}

ParameterList& ParameterList::add(Str sName, Str sValue)
{
    m_bWhole = m_bWhole && sl_addListParam(m_pxHead, sName, sValue);
    return *this;
}

void ParameterList::addCopies(ParamList* pxSource)
{
    if (!m_bWhole || pxSource == nullptr)
        return;
    const size_t unExpected = Params(m_pxHead).size() + Params(pxSource).size();
    zoba_copyParamList(m_pxHead, pxSource);
    m_bWhole = Params(m_pxHead).size() == unExpected;
}

ObjList* ZOBA_CREATE_OBJ()
{
    auto* pxHead = static_cast<ObjList*>(zoba_calloc(1, sizeof(ObjList), kListHeader, kObjHeadLine));
    if (pxHead == nullptr)
        SL_LOG(CRITICAL, " malloc failed\n");
    else
        pxHead->xOlist = {&pxHead->xOlist, &pxHead->xOlist};
    return pxHead;
}

ParamList* ZOBA_CREATE_PARAM()
{
    auto* pxHead = static_cast<ParamList*>(zoba_calloc(1, sizeof(ParamList), kListHeader, kParamHeadLine));
    if (pxHead == nullptr)
        SL_LOG(CRITICAL, " malloc failed\n");
    else
        pxHead->xPlist = {&pxHead->xPlist, &pxHead->xPlist};
    return pxHead;
}

int sl_getValue(Objects xList, ParamId xId, Value& sValue, uint32_t unInstance)
{
    // The host's functions see the whole list.
    if (xList.isView()) {
        const Param xParam = xList.all(xId.eObject).nth(static_cast<int>(unInstance)).find(xId);
        sValue = xParam.value();
        return xParam ? 0 : -1;
    }
    char sCopy[MAX_VALUE_SIZE] = "";
    const int nRet =
        xList ? zoba_getValue(xList.head(), static_cast<uint16_t>(xId.eObject), unInstance, xId.unId, sCopy)
              : -1;
    sValue = sCopy;
    return nRet;
}

void sl_setValue(Objects xList, ParamId xId, Str sValue, uint32_t unInstance)
{
    if (xList.isView()) {
        if (const Param xParam = xList.all(xId.eObject).nth(static_cast<int>(unInstance)).find(xId))
            xParam.setValue(sValue);
        return;
    }
    if (xList)
        zoba_setValue(xList.head(), static_cast<uint16_t>(xId.eObject), unInstance, xId.unId,
                      Value(sValue).c_str());
}

Object sl_addObject(Objects xList, Str sName, uint16_t unSid, uint32_t unOper, Oid eOid, uint32_t unFlag)
{
    if (!xList)
        return Object();
    return Object(zoba_addObjList(xList.head(), Path(sName).c_str(), unSid, static_cast<uint16_t>(eOid),
                                  unOper, unFlag));
}

Object sl_addObjectOper(Objects xList, Str sName, uint32_t unOper)
{
    return sl_addObject(xList, sName, 0, unOper);
}

Param sl_addParam(Object xObj, Str sName, Str sValue, uint16_t unId, uint32_t unFlag)
{
    if (!xObj)
        return Param();
    return Param(zoba_addParamList(xObj.node(), sName.c_str(), unId, Value(sValue).c_str(), unFlag));
}

Param sl_addListParam(ParamList* pxList, Str sName, Str sValue)
{
    if (pxList == nullptr)
        return Param();
    return Param(zoba_paramListOnly(pxList, sName.c_str(), 0, Value(sValue).c_str(), 0));
}

Path sl_getObjName(Objects xList, Oid eOid, int nInstance)
{
    return xList.all(eOid).nth(nInstance).path();
}

Object sl_getObjPtr(Objects xList, Oid eOid, int nInstance)
{
    SL_LOG(DEBUG, "Searching For :--> nOid:%u nInstance:%u\n", static_cast<unsigned>(eOid),
           static_cast<unsigned>(nInstance));
    const Object xObj = xList.all(eOid).nth(nInstance);
    if (xObj)
        SL_LOG(DEBUG, "Object Found :-> Name:%s pxObjPtr:%p\n", xObj.path().c_str(),
               static_cast<void*>(xObj.node()));
    return xObj;
}
