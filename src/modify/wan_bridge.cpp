#include "modify/wan_bridge.h"

#include "common/bridge_lookup.h"
#include "common/database.h"
#include "common/name_list.h"

int WanBridge::read(Objects xRequest, Objects xNwHwList, Caller xCaller)
{
    sObjName = sl_getObjName(xRequest, Oid::BridgePort);
    SL_LOG_FOR(xCaller, DEBUG, "Bridge Port ObjectName:%s", sObjName.c_str());
    if (char* psPort = strstr(sObjName.data(), "Port"))
        *psPort = '\0';
    else
        SL_LOG_FOR(xCaller, DEBUG, "Improper value of Bridge Port ObjName:%s", sObjName.c_str());

    if (readValue(sObjName, dm::Bridge::X_KORVEN_COM_Name, sIfname, xCaller) != 0)
        return -1;
    sMembers = sl_getLANIfaceName(sIfname, xNwHwList);
    return 0;
}

void WanBridge::answer(Reply& xReply) const
{
    xReply.modify(sObjName).set("X_KORVEN_COM_BridgeMembers", withCommas(sMembers));
}
