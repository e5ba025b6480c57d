// Building the answer to a request: the objects that the host is to add, change or delete.
#pragma once

#include "common/lists.h"

class Reply;

// An object of a reply. One that was left out, or could not be added, ignores its parameters.
class ReplyObject {
public:
    ReplyObject() = default;
    ReplyObject(Reply& xReply, Object xObj) : m_pxReply(&xReply), m_xObj(xObj) {}

    // By name alone, which is how the host matches most parameters.
    ReplyObject set(Str sName, Str sValue) const { return append(sName, sValue, 0, 0); }
    ReplyObject setWithId(ParamId xId, Str sValue) const { return append(xId.psName, sValue, xId.unId, 0); }
    ReplyObject setBookkeeping(Str sName, Str sValue = "") const
    {
        return append(sName, sValue, 0, FLAG_BOOKKEEPING);
    }

private:
    ReplyObject append(Str sName, Str sValue, uint16_t unId, uint32_t unFlag) const;

    Reply* m_pxReply = nullptr;
    Object m_xObj;
};

struct ObjectOptions {
    uint16_t unSid = 0;
    Oid eOid = {};
    uint32_t unFlag = 0;
    // What the CRITICAL line calls the object, when not by its path.
    const char* psLoggedAs = nullptr;
    // The caller reports a failure in its own words.
    bool bQuiet = false;
};

// Appends to a list, or to the list whose view it is given; extend() and setOnEach() reach only the objects
// that the view shows. The first append that fails is logged and makes all later ones do nothing,
// so a handler writes its whole answer and looks at result() once.
class Reply {
public:
    explicit Reply(Objects xList, Caller xCaller = {}) : m_xList(xList), m_psFunction(xCaller.psFunction) {}

    // An empty path stands for an object that was not found. It is left out, and that is no failure.
    // So is the deletion of an object that the list deletes already.
    ReplyObject append(Str sPath, uint32_t unOper, const ObjectOptions& xOptions,
                       int nLine = __builtin_LINE());
    ReplyObject append(Str sPath, uint32_t unOper, int nLine = __builtin_LINE());
    ReplyObject add(Str sTable, int nLine = __builtin_LINE()) { return append(sTable, OBJ_ADD, nLine); }
    ReplyObject modify(Str sPath, int nLine = __builtin_LINE()) { return append(sPath, OBJ_MODIFY, nLine); }
    void remove(Str sPath, int nLine = __builtin_LINE()) { append(sPath, OBJ_DEL, nLine); }

    // Adds parameters to one object that is in the list already, or to each with this id.
    ReplyObject extend(Object xObj) { return {*this, xObj}; }
    void setOnEach(Oid eOid, Str sName, Str sValue);

    // The host creates an empty instance before it asks for an add, so the answer to one is a change. Only
    // the objects that the view shows are turned, and, given the last object that the host asked about, none
    // of the adds that the answer appended after it.
    void turnAddsIntoChanges(Object xLastAsked = Object()) const;

    bool removes(Str sPath) const;
    bool failed() const { return m_bFailed; }
    int result() const { return m_bFailed ? -1 : 0; }

private:
    friend class ReplyObject;

    Objects m_xList;
    const char* m_psFunction;
    bool m_bFailed = false;
};

// Gives the request a new, empty reply list; false, after an ERROR line, without memory.
bool newReplyList(xSlRequest& xRequest, Caller xCaller = {});
// The same, unless it has one.
bool ensureReplyList(xSlRequest& xRequest, Caller xCaller = {});

// A request that one handler makes to another. It owns whatever list it ends up with.
struct OwnRequest : xSlRequest {
    OwnRequest() : xSlRequest() {}
    OwnRequest(const OwnRequest&) = delete;
    OwnRequest& operator=(const OwnRequest&) = delete;
    ~OwnRequest() { const ObjectList xOwned(pxObjList); }
};
