#include "common/stored_config.h"

#include "common/naming.h"
#include "common/path.h"
#include "common/reply.h"

namespace {

void copyValues(Object xFrom, Object xTo)
{
    for (Param xNew : xFrom.params()) {
        for (Param xOld : xTo.params()) {
            if (xOld.id() == xNew.id())
                xOld.setValue(xNew.value());
        }
    }
}

} // namespace

int sl_getDBConfig(Objects xObjects, xNurbMsg& xMsg)
{
    Reply xWanted(xMsg.pxObjList);
    for (Object xObj : xObjects)
        xWanted.append(sl_getInterfaceObjectName(xObj.name()), OBJ_GET);
    if (xWanted.failed())
        return -1;
    nurb_getValue(&xMsg);
    return 0;
}

void sl_updateConfig(Objects xNewer, Objects xStored)
{
    for (Object xChanged : xNewer) {
        for (Object xObj : xStored) {
            if (isAtOrBelow(xObj.name(), xChanged.name()) || isBelow(xChanged.name(), xObj.name()))
                copyValues(xChanged, xObj);
        }
    }
}

ObjectList readWithChanges(Objects xObjects, const InHand& xInHand, Caller xCaller)
{
    xNurbMsg xMsg = {SL_OP_GET, SOPT_OBJVALUE, 4, 1, 0, ObjectList::create(xCaller).release()};
    const bool bRead = xMsg.pxObjList != nullptr && sl_getDBConfig(xObjects, xMsg) == 0;
    ObjectList xStored(xMsg.pxObjList);
    if (!bRead)
        return ObjectList();
    sl_updateConfig(xInHand.xChanges, xStored);
    return xStored;
}
