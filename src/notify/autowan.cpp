#include "notify/notify.h"

#include "common/reply.h"
#include "notify/object_chains.h"

namespace {

constexpr struct {
    const char* psKey;
    Value ConnCfg::*psMember;
} kKeys[] = {
    {"mode", &ConnCfg::sConnMode},
    {"proto", &ConnCfg::sAddrType},
    {"vlanid", &ConnCfg::sVLANId},
    {"vpi", &ConnCfg::sVPI},
    {"vci", &ConnCfg::sVCI},
    {"encap", &ConnCfg::sEncaps},
    {"linktype", &ConnCfg::sLinkType},
    {"username", &ConnCfg::sPPPUserName},
    {"password", &ConnCfg::sPPPPassword},
};

int sl_getAutoWANConnInfo(Params xParams, ConnCfg& xConnCfg)
{
    for (Param xParam : xParams) {
        const Str sValue = xParam.value();
        if (xParam.name() == "mode" && sValue.empty()) {
            SL_LOG(ERROR, "WAN Type Not Specified in AutoWAN Notification !!!!");
            return -1;
        }
        if (xParam.name() == "defaultroute" && sValue == "1")
            xConnCfg.bDefaultRoute = true;
        for (const auto& xKey : kKeys) {
            if (xParam.name() == xKey.psKey && !sValue.empty())
                xConnCfg.*xKey.psMember = sValue;
        }
    }
    xConnCfg.bVLAN = !xParams["vlanid"].empty();
    SL_LOG(DEBUG, "Mode:%s bVLAN:%d VLANId:%s AddrType:%s VPI:%s VCI:%s Encaps:%s LinkType:%s UserName:%s",
           xConnCfg.sConnMode.c_str(), xConnCfg.bVLAN, xConnCfg.sVLANId.c_str(), xConnCfg.sAddrType.c_str(),
           xConnCfg.sVPI.c_str(), xConnCfg.sVCI.c_str(), xConnCfg.sEncaps.c_str(), xConnCfg.sLinkType.c_str(),
           xConnCfg.sPPPUserName.c_str());
    return 0;
}

} // namespace

int sl_handleAutoWANDiagnostics(xSlRequest& xRequest)
{
    ConnCfg xConnCfg;
    if (sl_getAutoWANConnInfo(xRequest.pxParamList, xConnCfg) != 0) {
        SL_LOG(ERROR, "Unable to get AutoWAN configuation !!!");
        return -1;
    }
    if (!newReplyList(xRequest))
        return -1;
    const Objects xReply = xRequest.pxObjList;
    const InHand xInHand = {.xReply = xReply, .xChanges = xReply};
    if (const int nRet = sl_addWAN(xRequest, xInHand, xConnCfg, true, sl_getNextIPIndex()); nRet != 0) {
        SL_LOG(ERROR, "AutoWAN creation failed !!!");
        xReply.clear();
        return nRet;
    }

    // The new connection is not stored yet, so the deletion cannot see for itself which VLAN that needs.
    const Str sNewVlan = xReply.first(Oid::Vlan).params()["Name"];
    OwnRequest xDeletion;
    bool bDeleted = false;
    if (const int nRet = sl_delWAN(xConnCfg, xDeletion, bDeleted, sNewVlan); nRet != 0) {
        SL_LOG(ERROR, "Existing AutoWAN deletion failed !!!");
        return nRet;
    }
    return !bDeleted || xReply.appendCopies(xDeletion.pxObjList) ? 0 : -1;
}
