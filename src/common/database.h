// Reads of the host's database.
#pragma once

#include "common/lists.h"

// What a read found. Null, after an ERROR line, when no list could be made; a failed read leaves it empty.
// Whether the read itself succeeded is asked with isRead(), whatever the list holds.
class DbList : public ObjectList {
public:
    DbList() = default;
    explicit DbList(ObjectList&& xEmpty) : ObjectList(static_cast<ObjectList&&>(xEmpty)), m_nStatus(-1) {}

    // Reads into the list with the host's own arguments: groups of a path, an option and name/value pairs.
    template <class... Arguments>
    int read(Arguments... xArguments)
    {
        xDbReadStatus xStatus = {};
        if (m_pxHead != nullptr)
            m_nStatus = pxSlToCall->pfGetValueFromDb(m_pxHead, &xStatus, xArguments...,
                                                     static_cast<const char*>(nullptr));
        return m_nStatus;
    }

    // A list was made, and the host's read into it succeeded.
    bool isRead() const { return m_pxHead != nullptr && m_nStatus == 0; }
    // A list was made, but the host refused the read: what its callers log in their own words.
    bool refused() const { return m_pxHead != nullptr && m_nStatus != 0; }
    // The host's answer, 0 for success; -1 when no list could be made.
    int status() const { return m_nStatus; }

private:
    int m_nStatus = -1;
};

// A parameter that a search asks for, and the value that it must have.
struct Match {
    Match() = default;
    Match(ParamId xId, Str sWanted = SEARCH_ANY_VALUE) : psName(xId.psName), psValue(sWanted.c_str()) {}

    const char* psName = nullptr;
    const char* psValue = nullptr;
};

// The object at the path with everything below it.
DbList readSubtree(Str sPath, Caller xCaller = {});

// The object at the path, or the instances of the table at the path, without their children.
DbList search(Str sPath, Match xFirst = {}, Match xSecond = {}, Caller xCaller = {});

// One parameter of the object at the path, empty when it is absent. -1 when the read failed.
int readValue(Str sPath, ParamId xId, Value& sValue, Caller xCaller = {});

// The first parameter anywhere in the list whose name begins like this: for objects that have no ids here.
Param findByName(Objects xList, Str sNamePrefix);
// The same, but the last one, for a reader that takes the last.
Param findLastByName(Objects xList, Str sNamePrefix);

// Whether the object's Enable is "false" or "0", with a trace and for that case a CRITICAL line.
bool isDisabled(Object xObj, ParamId xEnable, Caller xCaller = {});
