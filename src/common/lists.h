// The host's object and parameter lists: views that read like ranges, and owners that free them.
// A view may be null. It then reads as empty, which spares callers a check after every lookup.
#pragma once

#include <limits.h>

#include "common/data_model.h"
#include "common/log.h"
#include "common/text.h"

class Param {
public:
    explicit Param(ParamList* pxNode = nullptr) : m_pxNode(pxNode) {}
    explicit operator bool() const { return m_pxNode != nullptr; }

    Str name() const { return m_pxNode != nullptr ? m_pxNode->sParamName : ""; }
    Str value() const { return m_pxNode != nullptr ? m_pxNode->sParamValue : ""; }
    uint16_t id() const { return m_pxNode != nullptr ? m_pxNode->unParamId : 0; }
    bool is(ParamId xId) const { return id() == xId.unId; }

    void setValue(Str sValue) const { copyText(m_pxNode->sParamValue, Value::kMaxLength, sValue); }
    ParamList* node() const { return m_pxNode; }

private:
    ParamList* m_pxNode;
};

// The parameters of an object, or the bare list of a notification.
class Params {
public:
    class Iterator {
    public:
        explicit Iterator(ListHead* pxLink) : m_pxLink(pxLink) {}
        Param operator*() const { return Param(nodeOf(m_pxLink)); }
        void operator++() { m_pxLink = m_pxLink->pxNext; }
        bool operator==(const Iterator&) const = default;

    private:
        ListHead* m_pxLink;
    };

    Params(ParamList* pxHead) : m_pxHead(pxHead != nullptr ? &pxHead->xPlist : nullptr) {}
    Iterator begin() const { return Iterator(m_pxHead != nullptr ? m_pxHead->pxNext : nullptr); }
    Iterator end() const { return Iterator(m_pxHead); }
    bool empty() const { return begin() == end(); }
    size_t size() const;

    // A parameter may occur more than once; the last one counts.
    Param find(uint16_t unId) const;
    Param find(Str sName) const;
    Str operator[](Str sName) const { return find(sName).value(); }

private:
    static ParamList* nodeOf(ListHead* pxLink)
    {
        return reinterpret_cast<ParamList*>(reinterpret_cast<char*>(pxLink) - offsetof(ParamList, xPlist));
    }

    ListHead* m_pxHead;
};

class Object {
public:
    explicit Object(ObjList* pxNode = nullptr) : m_pxNode(pxNode) {}
    explicit operator bool() const { return m_pxNode != nullptr; }

    // The name as the host gave it, and the same with its final dot for certain.
    Str name() const { return m_pxNode != nullptr ? m_pxNode->sObjName : ""; }
    Path path() const;

    Oid oid() const { return static_cast<Oid>(m_pxNode != nullptr ? m_pxNode->unOid : 0); }
    uint32_t operation() const { return m_pxNode != nullptr ? m_pxNode->unObjOper : 0; }
    bool has(uint32_t unOperBits) const { return (operation() & unOperBits) != 0; }
    void setOperation(uint32_t unOper) const;

    Params params() const { return m_pxNode != nullptr ? &m_pxNode->xParamList : nullptr; }
    Param find(ParamId xId) const { return params().find(xId.unId); }
    Str operator[](ParamId xId) const { return find(xId).value(); }

    ObjList* node() const { return m_pxNode; }

private:
    ObjList* m_pxNode;
};

class ConnectionObjects;

// The head of a view: an empty list of its own, marked as one, that stands for the objects of another list
// that belong to one connection. A view is passed as a list, so it costs the many places that pass lists
// nothing.
struct ViewHead {
    static constexpr uint16_t kMark = 0xffff;

    ViewHead(ObjList* pxList, const ConnectionObjects& xOnly) : xHead(), pxWhole(pxList), pxOnly(&xOnly)
    {
        xHead.unOid = kMark;
        xHead.xOlist = {&xHead.xOlist, &xHead.xOlist};
    }
    ViewHead(const ViewHead&) = delete;
    ViewHead& operator=(const ViewHead&) = delete;

    // Its own head first, which the view's list points to.
    ObjList xHead;
    ObjList* pxWhole;
    const ConnectionObjects* pxOnly;
};

// The objects of a list in their order: all of them, or the first so many with one id.
class ObjectRange {
public:
    static constexpr int kAnyOid = -1;

    class Iterator {
    public:
        // Starts at the first object that it shows.
        Iterator(ObjList* pxHead, int nOid, int nLimit);
        Object operator*() const { return Object(node()); }
        void operator++();
        bool operator==(std::nullptr_t) const { return m_pxLink == nullptr; }

    private:
        ObjList* node() const
        {
            return reinterpret_cast<ObjList*>(reinterpret_cast<char*>(m_pxLink) - offsetof(ObjList, xOlist));
        }

        ListHead* m_pxHead;
        ListHead* m_pxLink;
        int m_nOid;
        int m_nLeft;
        const ConnectionObjects* m_pxOnly = nullptr;
    };

    ObjectRange(ObjList* pxHead, int nOid, int nLimit) : m_pxHead(pxHead), m_nOid(nOid), m_nLimit(nLimit) {}
    Iterator begin() const { return {m_pxHead, m_nOid, m_nLimit}; }
    static std::nullptr_t end() { return nullptr; }

    int count() const;
    // Counts from 1.
    Object nth(int nPosition) const;
    Object first() const { return nth(1); }
    Object last() const;

    // The first, or the last, object whose parameter has this value.
    Object find(ParamId xId, Str sValue) const;
    Object findLast(ParamId xId, Str sValue) const;
    // The first object whose parameter names this path.
    Object findReferenceTo(ParamId xId, Str sPath) const;

    // The first object with one of these operation bits.
    Object having(uint32_t unOperBits) const;
    // The first object at this path, or below it.
    Object at(Str sPath) const;
    Object below(Str sPath) const;

private:
    ObjList* m_pxHead;
    int m_nOid;
    int m_nLimit;
};

// An object list that somebody else owns, whole or through a view. What is appended to a view goes to the
// whole list, and shows in the view only if it belongs to the view's connection.
class Objects {
public:
    Objects(ObjList* pxHead = nullptr) : m_pxHead(pxHead) {}
    // The view head must outlive the view. Nothing is written through its own empty head.
    Objects(const ViewHead& xView) : m_pxHead(const_cast<ObjList*>(&xView.xHead)) {}
    explicit operator bool() const { return m_pxHead != nullptr; }

    ObjectRange all() const { return {m_pxHead, ObjectRange::kAnyOid, INT_MAX}; }
    ObjectRange all(Oid eOid, int nLimit = INT_MAX) const
    {
        return {m_pxHead, static_cast<int>(eOid), nLimit};
    }
    ObjectRange::Iterator begin() const { return all().begin(); }
    static std::nullptr_t end() { return nullptr; }

    // The list that a view shows a part of; any other list is its own whole.
    Objects whole() const { return head(); }
    bool isView() const { return m_pxHead != nullptr && m_pxHead->unOid == ViewHead::kMark; }
    bool shows(Object xObj) const;

    Object first(Oid eOid) const { return all(eOid).first(); }
    Object find(ParamId xId, Str sValue) const { return all(xId.eObject).find(xId, sValue); }

    // A copy of the parameter's value in the first object that it belongs to; empty when absent.
    Value value(ParamId xId) const;
    int number(ParamId xId) const { return toInt(value(xId)); }

    // These append copies, and answer false when the host ran out of memory on the way.
    bool appendCopy(Object xObj) const;
    bool appendCopies(Objects xSource) const;
    void clear() const;

    // The whole list's head, for the host's functions.
    ObjList* head() const;

protected:
    ObjList* m_pxHead;
};

// An object list of the library's own, freed with its head when it goes out of scope.
class ObjectList : public Objects {
public:
    // A new empty list; null, after an ERROR line, without memory.
    static ObjectList create(Caller xCaller = {});

    explicit ObjectList(ObjList* pxOwned = nullptr) : Objects(pxOwned) {}
    ObjectList(ObjectList&& xOther) noexcept : Objects(xOther.release()) {}
    ObjectList& operator=(ObjectList&& xOther) noexcept;
    ~ObjectList() { reset(nullptr); }

    ObjList* release();

private:
    void reset(ObjList* pxOwned);
};

// The same for a bare parameter list.
class ParameterList {
public:
    ParameterList();
    ParameterList(const ParameterList&) = delete;
    ParameterList& operator=(const ParameterList&) = delete;
    ~ParameterList();

    // False when the list could not be made, or something could not be added to it.
    explicit operator bool() const { return m_bWhole; }

    ParameterList& add(Str sName, Str sValue);
    ParameterList& addFlag(Str sName, bool bValue) { return add(sName, bValue ? "1" : "0"); }
    void addCopies(ParamList* pxSource);

    ParamList* head() const { return m_pxHead; }

private:
    ParamList* m_pxHead;
    bool m_bWhole;
};

// Empty lists, or null after a CRITICAL line.
ObjList* ZOBA_CREATE_OBJ();
ParamList* ZOBA_CREATE_PARAM();

// The host's list functions. Texts are cut to the host's widths, and a null list fails instead of crashing.
int sl_getValue(Objects xList, ParamId xId, Value& sValue, uint32_t unInstance = 1);
void sl_setValue(Objects xList, ParamId xId, Str sValue, uint32_t unInstance = 1);
Object sl_addObject(Objects xList, Str sName, uint16_t unSid, uint32_t unOper, Oid eOid = {},
                    uint32_t unFlag = 0);
Object sl_addObjectOper(Objects xList, Str sName, uint32_t unOper);
Param sl_addParam(Object xObj, Str sName, Str sValue, uint16_t unId = 0, uint32_t unFlag = 0);
Param sl_addListParam(ParamList* pxList, Str sName, Str sValue);

// The path of the n-th object with this id, with its final dot; empty when there are fewer.
Path sl_getObjName(Objects xList, Oid eOid, int nInstance = 1);
Object sl_getObjPtr(Objects xList, Oid eOid, int nInstance = 1);
