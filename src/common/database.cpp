#include "common/database.h"

DbList readSubtree(Str sPath, Caller xCaller)
{
    DbList xList(ObjectList::create(xCaller));
    xList.read(sPath.c_str(), SOPT_OBJVALUE);
    return xList;
}

DbList search(Str sPath, Match xFirst, Match xSecond, Caller xCaller)
{
    // The null name of an unused pair ends the host's arguments early.
    DbList xList(ObjectList::create(xCaller));
    xList.read(sPath.c_str(), SOPT_SEARCH, xFirst.psName, xFirst.psValue, xSecond.psName, xSecond.psValue);
    return xList;
}

int readValue(Str sPath, ParamId xId, Value& sValue, Caller xCaller)
{
    const DbList xList = search(sPath, xId, {}, xCaller);
    sl_getValue(xList, xId, sValue);
    return xList.isRead() ? 0 : -1;
}

namespace {

Param findNamed(Objects xList, Str sNamePrefix, bool bLast)
{
    Param xFound;
    for (Object xObj : xList) {
        for (Param xParam : xObj.params()) {
            if (!xParam.name().startsWith(sNamePrefix))
                continue;
            if (!bLast)
                return xParam;
            xFound = xParam;
        }
    }
    return xFound;
}

} // namespace

Param findByName(Objects xList, Str sNamePrefix)
{
    return findNamed(xList, sNamePrefix, false);
}

Param findLastByName(Objects xList, Str sNamePrefix)
{
    return findNamed(xList, sNamePrefix, true);
}

bool isDisabled(Object xObj, ParamId xEnable, Caller xCaller)
{
    const Str sEnable = xObj[xEnable];
    SL_LOG_FOR(xCaller, DEBUG, "%sEnable=|%s|\n", xObj.path().c_str(), sEnable.c_str());
    if (!isFalse(sEnable))
        return false;
    SL_LOG_FOR(xCaller, CRITICAL, "Object %s is disabled\n", xObj.path().c_str());
    return true;
}
