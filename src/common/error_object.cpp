#include "common/error_object.h"

#include "common/results.h"

void addErrorParam(Object xErrorObj, Str sParamName, const xErrInfo& xError)
{
    if (const Param xParam = sl_addParam(xErrorObj, sParamName, xError.sParamValue))
        xParam.node()->unParamId = static_cast<uint16_t>(xError.nErrCode);
}

bool replaceObjects(xSlRequest& xRequest, Objects xErrorList)
{
    const Objects xReply = xRequest.pxObjList;
    xReply.clear();
    return xReply.appendCopies(xErrorList);
}

int sl_WANPrepareErrorObj(xSlRequest& xRequest, Str sObjName, const xErrInfo& xError)
{
    const ObjectList xErrorList(ZOBA_CREATE_OBJ());
    if (!xErrorList) {
        SL_LOG(CRITICAL, "ZOBA_CREATE_OBJ failed for ErrObj\n");
        return kErrAllocation;
    }
    const Object xErrorObj = sl_addObject(xErrorList, sObjName, xRequest.unSid, OBJ_MODIFY);
    if (!xErrorObj) {
        SL_LOG(CRITICAL, "ZOBA_OBJECT_SET failed for ErrObj[%s]\n", sObjName.c_str());
        return kErrAllocation;
    }

    if (!xError.sParamName.empty()) {
        SL_LOG(DEBUG, "Specific Parameter == %s\n", xError.sParamName.c_str());
        addErrorParam(xErrorObj, xError.sParamName, xError);
    } else {
        SL_LOG(DEBUG, "Generic/Object Level Failure Error Code == %d\n", xError.nErrCode);
        xErrorObj.node()->unOid = static_cast<uint16_t>(xError.nErrCode);
    }
    return replaceObjects(xRequest, xErrorList) ? xError.nErrCode : kErrAllocation;
}
