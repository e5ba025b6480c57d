// The host's object-list library. Whoever loads the service library provides these functions.
#pragma once

#include "platform/host.h"

// What zoba_delObj does with the head.
inline constexpr uint32_t ZOBA_KEEP_HEAD = 2;
inline constexpr uint32_t ZOBA_FREE_HEAD = 3;

extern "C" {

struct TimerList;
struct xNurbMsg;

struct xTimerEntry {
    uint32_t unCancel; // 0 registers the timer, 1 cancels it
    uint32_t unHostWord1;
    uint32_t unPeriod;
    uint32_t unHostWord2;
    uint32_t unHostWord3;
    uint32_t unHostWord4;
};

void* zoba_calloc(size_t unCount, size_t unSize, const char* psFile, int nLine);
void zoba_free(void* pvMemory, const char* psFile, int nLine);

// These append a node and return it, or null. A null value stands for an empty one.
ObjList* zoba_addObjList(ObjList* pxList, const char* psName, uint16_t unSid, uint16_t unOid, uint32_t unOper,
                         uint32_t unFlag);
ParamList* zoba_addParamList(ObjList* pxObj, const char* psName, uint16_t unId, const char* psValue,
                             uint32_t unFlag);
ParamList* zoba_paramListOnly(ParamList* pxList, const char* psName, uint16_t unId, const char* psValue,
                              uint32_t unFlag);

// Instance N is the N-th object with that id; 0 is the first too. psValue holds MAX_VALUE_SIZE bytes.
int zoba_getValue(ObjList* pxList, uint16_t unOid, uint32_t unInstance, uint16_t unParamId, char* psValue);
void zoba_setValue(ObjList* pxList, uint16_t unOid, uint32_t unInstance, uint16_t unParamId,
                   const char* psValue);

void zoba_copyObjList(ObjList* pxDst, uint32_t unFlavour, ObjList* pxObj);
void zoba_copyCompleteObjList(ObjList* pxDst, uint32_t unFlavour, ObjList* pxSrc);
void zoba_copyParamList(ParamList* pxDst, ParamList* pxSrc);

void zoba_delObj(ObjList* pxList, uint32_t unFlavour, uint32_t unHead);
// Frees the head too.
void zoba_delParam(ParamList* pxList, uint32_t unFlavour);

TimerList* zoba_createTimerList();
void zoba_addTimerList(TimerList* pxList, xTimerEntry* pxEntry);
void zoba_delTimerList(TimerList** ppxList);
// Frees the object lists of unCount messages, heads included.
void zoba_delMsg(xNurbMsg* pxMsg, uint32_t unCount);

} // extern "C"

static_assert(sizeof(xTimerEntry) == 6 * sizeof(uint32_t));
