#include "extensions/mac_clone.h"

namespace {

bool isSetting(Param xParam, ParamId xId)
{
    return xParam.is(xId) && xParam.name() == xId.psName;
}

} // namespace

int TAVIK_sl_MacClone_handler(Control eControl, Objects xList)
{
    SL_LOG(DEBUG, "START Function.\n");
    if (!traceControl("MAC_CLONE", eControl) || eControl != CONTROL_MODIFY)
        return 0;

    for (Object xObj : xList) {
        // The copies have no id, so the walk passes over them when it gets there.
        for (Param xParam : xObj.params()) {
            if (isSetting(xParam, dm::MacClone::Enable) || isSetting(xParam, dm::MacClone::MacAddress))
                sl_addParam(xObj, xParam.name(), xParam.value());
        }
    }
    return 0;
}
