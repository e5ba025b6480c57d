#include "common/reply.h"

#include "common/path.h"

ReplyObject ReplyObject::append(Str sName, Str sValue, uint16_t unId, uint32_t unFlag) const
{
    if (m_xObj && !m_pxReply->m_bFailed && !sl_addParam(m_xObj, sName, sValue, unId, unFlag)) {
        SL_LOG_AT(m_pxReply->m_psFunction, __LINE__, CRITICAL, "ZOBA_OBJECT_SET failed for %s\n",
                  m_xObj.name().c_str());
        m_pxReply->m_bFailed = true;
    }
    return *this;
}

ReplyObject Reply::append(Str sPath, uint32_t unOper, const ObjectOptions& xOptions, int nLine)
{
    if (m_bFailed || sPath.empty() || (unOper == OBJ_DEL && removes(sPath)))
        return {};
    const Object xObj = sl_addObject(m_xList, sPath, xOptions.unSid, unOper, xOptions.eOid, xOptions.unFlag);
    m_bFailed = !xObj;
    if (m_bFailed && !xOptions.bQuiet) {
        SL_LOG_AT(m_psFunction, nLine, CRITICAL, "ZOBA_OBJECT_SET failed for %s\n",
                  xOptions.psLoggedAs != nullptr ? xOptions.psLoggedAs : sPath.c_str());
    }
    return extend(xObj);
}

ReplyObject Reply::append(Str sPath, uint32_t unOper, int nLine)
{
    return append(sPath, unOper, ObjectOptions(), nLine);
}

void Reply::setOnEach(Oid eOid, Str sName, Str sValue)
{
    for (Object xObj : m_xList.all(eOid))
        extend(xObj).set(sName, sValue);
}

void Reply::turnAddsIntoChanges(Object xLastAsked) const
{
    for (Object xObj : m_xList.whole()) {
        if (xObj.has(OBJ_ADD) && m_xList.shows(xObj))
            xObj.setOperation(OBJ_MODIFY);
        if (xObj.node() == xLastAsked.node())
            return;
    }
}

bool Reply::removes(Str sPath) const
{
    for (Object xObj : m_xList.whole()) {
        if (xObj.has(OBJ_DEL) && samePath(xObj.name(), sPath))
            return true;
    }
    return false;
}

bool newReplyList(xSlRequest& xRequest, Caller xCaller)
{
    xRequest.pxObjList = ObjectList::create(xCaller).release();
    return xRequest.pxObjList != nullptr;
}

bool ensureReplyList(xSlRequest& xRequest, Caller xCaller)
{
    return xRequest.pxObjList != nullptr || newReplyList(xRequest, xCaller);
}
