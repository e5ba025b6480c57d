// The object-list library. It aborts on what would corrupt the real host's memory.
#include "platform/zoba.h"

#include "host/errors.h"
#include "host/platform.h"
#include "host/rings.h"
#include "platform/nurb.h"

using namespace sim;

struct TimerList {
    bool bFilled;
    xTimerEntry xEntry;
};

namespace {

template <class T>
T* given(T* pxArgument, const char* psFunction = __builtin_FUNCTION())
{
    if (pxArgument == nullptr)
        misuse(std::string(psFunction) + " was given a null pointer");
    return pxArgument;
}

void checkFlavour(uint32_t unFlavour)
{
    if (unFlavour != SOPT_OBJVALUE)
        misuse("a list was handled as another flavour than SOPT_OBJVALUE");
}

bool allocationFails()
{
    return Platform::current().xAllocations.strikes();
}

// The parameter of the N-th object with that id; the later one where it occurs twice.
ParamList* findParam(ObjList* pxList, uint16_t unOid, uint32_t unInstance, uint16_t unParamId)
{
    uint32_t unSeen = 0;
    for (ObjList* pxObject : objectsOf(pxList)) {
        if (pxObject->unOid != unOid || ++unSeen < unInstance)
            continue;
        ParamList* pxFound = nullptr;
        for (ParamList* pxParam : paramsOf(&pxObject->xParamList))
            pxFound = pxParam->unParamId == unParamId ? pxParam : pxFound;
        return pxFound;
    }
    return nullptr;
}

} // namespace

void* zoba_calloc(size_t unCount, size_t unSize, const char* psFile, int /*nLine*/)
{
    given(psFile);
    return allocationFails() ? nullptr : Platform::current().xHeap.allocate(unCount, unSize);
}

void zoba_free(void* pvMemory, const char* psFile, int /*nLine*/)
{
    given(psFile);
    Platform::current().xHeap.release(given(pvMemory));
}

ObjList* zoba_addObjList(ObjList* pxList, const char* psName, uint16_t unSid, uint16_t unOid, uint32_t unOper,
                         uint32_t unFlag)
{
    given(pxList);
    return allocationFails() ? nullptr : appendObject(pxList, given(psName), unSid, unOid, unOper, unFlag);
}

ParamList* zoba_addParamList(ObjList* pxObj, const char* psName, uint16_t unId, const char* psValue,
                             uint32_t unFlag)
{
    return zoba_paramListOnly(&given(pxObj)->xParamList, psName, unId, psValue, unFlag);
}

ParamList* zoba_paramListOnly(ParamList* pxList, const char* psName, uint16_t unId, const char* psValue,
                              uint32_t unFlag)
{
    given(pxList);
    if (allocationFails())
        return nullptr;
    return appendParam(pxList, given(psName), unId, psValue != nullptr ? psValue : "", unFlag);
}

int zoba_getValue(ObjList* pxList, uint16_t unOid, uint32_t unInstance, uint16_t unParamId, char* psValue)
{
    const ParamList* pxParam = findParam(given(pxList), unOid, unInstance, unParamId);
    if (pxParam == nullptr)
        return -1;
    putText(given(psValue), MAX_VALUE_SIZE, pxParam->sParamValue);
    return 0;
}

void zoba_setValue(ObjList* pxList, uint16_t unOid, uint32_t unInstance, uint16_t unParamId,
                   const char* psValue)
{
    if (ParamList* pxParam = findParam(given(pxList), unOid, unInstance, unParamId))
        putText(pxParam->sParamValue, MAX_VALUE_SIZE, given(psValue));
}

void zoba_copyObjList(ObjList* pxDst, uint32_t unFlavour, ObjList* pxObj)
{
    checkFlavour(unFlavour);
    given(pxObj);
    ObjList* pxCopy = zoba_addObjList(pxDst, pxObj->sObjName, pxObj->unSid, pxObj->unOid, pxObj->unObjOper,
                                      pxObj->unObjFlag);
    if (pxCopy != nullptr)
        zoba_copyParamList(&pxCopy->xParamList, &pxObj->xParamList);
}

void zoba_copyCompleteObjList(ObjList* pxDst, uint32_t unFlavour, ObjList* pxSrc)
{
    given(pxDst);
    for (ObjList* pxObject : objectsOf(given(pxSrc)))
        zoba_copyObjList(pxDst, unFlavour, pxObject);
}

void zoba_copyParamList(ParamList* pxDst, ParamList* pxSrc)
{
    given(pxDst);
    for (const ParamList* pxParam : paramsOf(given(pxSrc)))
        zoba_paramListOnly(pxDst, pxParam->sParamName, pxParam->unParamId, pxParam->sParamValue,
                           pxParam->unParamFlag);
}

void zoba_delObj(ObjList* pxList, uint32_t unFlavour, uint32_t unHead)
{
    checkFlavour(unFlavour);
    if (unHead != ZOBA_KEEP_HEAD && unHead != ZOBA_FREE_HEAD)
        misuse("zoba_delObj was not told what to do with the head");
    Platform::current().xHeap.checkLive(given(pxList));
    for (ObjList* pxObject : objectsOf(pxList))
        freeObject(pxObject);
    if (unHead == ZOBA_FREE_HEAD)
        Platform::current().xHeap.release(pxList);
}

void zoba_delParam(ParamList* pxList, uint32_t unFlavour)
{
    checkFlavour(unFlavour);
    Heap& xHeap = Platform::current().xHeap;
    xHeap.checkLive(given(pxList));
    for (ParamList* pxParam : paramsOf(pxList))
        xHeap.release(pxParam);
    xHeap.release(pxList);
}

TimerList* zoba_createTimerList()
{
    return static_cast<TimerList*>(zoba_calloc(1, sizeof(TimerList), __FILE__, __LINE__));
}

void zoba_addTimerList(TimerList* pxList, xTimerEntry* pxEntry)
{
    if (given(pxList)->bFilled)
        misuse("the simulator has one timer only");
    if (!allocationFails())
        *pxList = {true, *given(pxEntry)};
}

void zoba_delTimerList(TimerList** ppxList)
{
    Platform::current().xHeap.release(given(*given(ppxList)));
    *ppxList = nullptr;
}

void zoba_delMsg(xNurbMsg* pxMsg, uint32_t unCount)
{
    given(pxMsg);
    for (uint32_t unAt = 0; unAt < unCount; ++unAt) {
        if (pxMsg[unAt].pxObjList != nullptr)
            zoba_delObj(pxMsg[unAt].pxObjList, SOPT_OBJVALUE, ZOBA_FREE_HEAD);
        pxMsg[unAt].pxObjList = nullptr;
    }
}

// Beside the timer list, whose layout nobody else knows.
int nurb_sendMsgToKessd(xNurbMsg* pxMsg, TimerList* pxTimers)
{
    Platform& xPlatform = Platform::current();
    if (given(pxMsg)->unOper != SL_OP_TIMERACTION || objectsOf(given(pxMsg->pxObjList)).empty())
        misuse("a timer's message must be a TIMERACTION that names an object");
    if (!given(pxTimers)->bFilled || !xPlatform.bAcceptsTimers)
        return -1;
    const xTimerEntry& xEntry = pxTimers->xEntry;
    xPlatform.unTimerPeriod = xEntry.unCancel == 0 ? std::optional(xEntry.unPeriod) : std::nullopt;
    return 0;
}
