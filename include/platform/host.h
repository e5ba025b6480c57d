// The records that the host daemon tolvd shares with its service libraries.
// Words are 32 bits wide and pointers are native.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Operation bits of a request.
inline constexpr uint32_t SL_OP_GET = 0x1;
inline constexpr uint32_t SL_OP_MODIFY = 0x2;
inline constexpr uint32_t SL_OP_INIT = 0x4;
inline constexpr uint32_t SL_OP_UNINIT = 0x8;
inline constexpr uint32_t SL_OP_NOTIFY = 0x10;
inline constexpr uint32_t SL_OP_TIMERACTION = 0x1000;
inline constexpr uint32_t SL_OP_ACTIVATE = 0x2000;

// Origin bits of a modification.
inline constexpr uint32_t TR69 = 0x1;
inline constexpr uint32_t WEB = 0x2;
inline constexpr uint32_t TOLVD = 0x4;

// Operation bits of an object.
inline constexpr uint32_t OBJ_ADD = 0x1;
inline constexpr uint32_t OBJ_DEL = 0x2;
inline constexpr uint32_t OBJ_MODIFY = 0x4;
inline constexpr uint32_t OBJ_GET = 0x8;
inline constexpr uint32_t NEED_ACTIVATE = 0x10;

// Marks an object or a value that the host forgets at a restart.
inline constexpr uint32_t FLAG_BOOKKEEPING = 0x400;

// Options of a database read. SOPT_OBJVALUE is also the flavour of a list that holds values.
inline constexpr uint32_t SOPT_OBJVALUE = 0x4;
inline constexpr uint32_t SOPT_SEARCH = 0x100;
inline constexpr const char* SEARCH_ANY_VALUE = "__st__";

inline constexpr size_t MAX_NAME_SIZE = 256;
inline constexpr size_t MAX_VALUE_SIZE = 128;

extern "C" {

// Links point at the neighbour's link member. A ring's head is a node that carries no data.
struct ListHead {
    ListHead* pxNext;
    ListHead* pxPrev;
};

struct ParamList {
    char sParamName[MAX_NAME_SIZE];
    char sParamValue[MAX_VALUE_SIZE];
    uint16_t unParamId;
    uint32_t unParamFlag;
    ListHead xPlist;
};

struct ObjList {
    char sObjName[MAX_NAME_SIZE];
    uint16_t unSid;
    uint16_t unOid;
    uint32_t unObjOper;
    uint32_t unObjFlag;
    ParamList xParamList;
    ListHead xOlist;
};

struct xSlRequest {
    uint16_t unSid;
    uint16_t unReserved1;
    uint32_t unOps;
    uint32_t unFrom;
    ObjList* pxObjList;
    uint32_t unNotifyId;
    uint32_t unReserved2;
    ParamList* pxParamList;
    int32_t nResult;
};

struct xNotifyMsg {
    uint32_t unNotifyId;
    uint32_t unReserved;
    ParamList* pxParamList;
};

struct xDbReadStatus {
    uint32_t aunOpaque[65];
};

struct xSlHostCtx {
    void (*pfUnused0)();
    int (*pfSendNotify)(xNotifyMsg* pxMsg, uint32_t unCount);
    void (*pfUnused2)();
    void (*pfUnused3)();
    // Answers level * 10 + type, or 0 for no setting.
    uint32_t (*pfGetLogSetting)(uint16_t unSid);
    // Takes groups of a path, an option and name/value pairs, then a null pointer.
    int (*pfGetValueFromDb)(ObjList* pxList, xDbReadStatus* pxStatus, ...);
};

// What a service library publishes as _sl_id.
struct xSlRegistration {
    const char* psName;
    uint32_t unHostWord1;
    uint32_t unHostWord2;
    const char* const* ppsSupported;
    uint32_t unSupportedCount;
    const char* const* ppsDepends;
    uint32_t unDependsCount;
    const uint32_t* punNotify;
    uint32_t unNotifyCount;
    uint32_t unHostWord3;
};

} // extern "C"

static_assert(sizeof(xDbReadStatus) == 260);
static_assert(offsetof(xSlHostCtx, pfSendNotify) == 1 * sizeof(void*));
static_assert(offsetof(xSlHostCtx, pfGetLogSetting) == 4 * sizeof(void*));
static_assert(offsetof(xSlHostCtx, pfGetValueFromDb) == 5 * sizeof(void*));
static_assert(offsetof(xSlRequest, unOps) == 4 && offsetof(xSlRequest, unFrom) == 8);

#if UINTPTR_MAX == UINT32_MAX
static_assert(offsetof(xSlRequest, pxObjList) == 12 && offsetof(xSlRequest, unNotifyId) == 16);
static_assert(offsetof(xSlRequest, pxParamList) == 24 && offsetof(xSlRequest, nResult) == 28);
static_assert(sizeof(xSlRegistration) == 10 * sizeof(uint32_t));
static_assert(sizeof(xNotifyMsg) == 3 * sizeof(uint32_t));
#endif
