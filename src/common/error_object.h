// A refused request is answered with one object that carries the code, in place of its own objects.
#pragma once

#include "common/lists.h"

struct xErrInfo {
    int nErrCode = 0;
    // Empty when the refusal concerns the whole object.
    Path sParamName = {};
    Value sParamValue = {};
};

// The code of xError once the error object is in place, else kErrAllocation.
int sl_WANPrepareErrorObj(xSlRequest& xRequest, Str sObjName, const xErrInfo& xError);

// The steps that the DNS relay's error objects share with the one above.
void addErrorParam(Object xErrorObj, Str sParamName, const xErrInfo& xError);
bool replaceObjects(xSlRequest& xRequest, Objects xErrorList);
