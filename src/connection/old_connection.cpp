#include "connection/old_connection.h"

#include "common/reply.h"
#include "common/uci_section.h"

namespace {

void sl_taksBeforeWANDown(xSlRequest& xRequest, const StoredConnection& xConn, Str sWANIfname)
{
    ParameterList xParams;
    if (!xParams.add("connname", xConn.sUCISection)
             .add("conn_ifname", xConn.sIfname)
             .add("device", sWANIfname)) {
        SL_LOG(ERROR, "ZOBA_CREATE_PARAM() Returned Error\n");
        return;
    }
    xRequest.pxParamList = xParams.head();
    if (sl_handleIfaceIpaddrRem(xRequest) != 0)
        SL_LOG(ERROR, "sl_handleIfaceIpaddrRem() Returned Error\n");
    xRequest.pxParamList = nullptr;
}

// A PPP connection is named after its section; only the device below it changes.
void answerNewNames(Objects xReplyList, Object xInterface, const StoredConnection& xConn,
                    const ConnL1Info& xL1, Caller xCaller = {})
{
    const Value sNewName = sl_getWANIfaceName(xL1, xConn.sUCISection);
    const bool bPPP = xConn.sIfname.startsWith("ppp");
    if (!bPPP)
        Reply(xReplyList, xCaller).modify(xInterface.path()).set("Name", sNewName);

    Reply xReply(xReplyList, xCaller);
    const ReplyObject xEntry = xReply.modify(xConn.xNwHwList.all(Oid::WanConnection)
                                                 .findLast(dm::WanConnection::UciSection, xConn.sUCISection)
                                                 .path());
    if (!bPPP)
        xEntry.set("ConnectionName", sNewName);
    xEntry.set("ConnInterfaceName", sNewName);

    Reply(xReplyList, xCaller).modify(xL1.sEthLinkObjName).set("Name", sNewName);
}

} // namespace

int sl_delOldConn(xSlRequest& xRequest, const StoredConnection& xConn, Str sLowerLayer)
{
    SL_LOG(DEBUG, "Deleting UCI Sections related to connection %s created on: %s \n",
           xConn.sUCISection.c_str(), sLowerLayer.c_str());
    ConnL1Info xL1;
    if (const int nRet = sl_getConnInfoFromDBConfig(sLowerLayer, NON_CHECKING, xConn.xNwHwList, xL1);
        nRet != 0) {
        SL_LOG(ERROR, "sl_getConnInfoFromDBConfig() returned failure\n");
        return nRet;
    }
    sl_taksBeforeWANDown(xRequest, xConn, sl_getWANIfaceName(xL1, xConn.sUCISection));

    deleteSection(xConn.sUCISection);
    sl_deleteWANIface(xL1, xConn.sUCISection);
    if (xL1.bVLAN)
        deleteSection(vlanSectionName(xL1.sBaseIface, xL1.nVLANId));
    return 0;
}

int sl_doDBCorrection(Objects xReplyList, Object xInterface, Str sLowerLayer, const StoredConnection& xConn)
{
    if (xConn.sUCISection == "loopback" || xConn.sUCISection.startsWith("ipoa_") ||
        xConn.sIfname.startsWith("pppoa-")) {
        SL_LOG(DEBUG, "DB Correction is not needed for %s[%s]\n", xConn.sUCISection.c_str(),
               xConn.sIfname.c_str());
        return 0;
    }
    if (!xReplyList) {
        SL_LOG(DEBUG, "SL Data is not having Object List\n");
        return -1;
    }
    if (!xConn.bWAN)
        return 0;

    // Where no group has a say, the connection counts as using MACVLAN.
    ConnL1Info xL1;
    xL1.bMACVLAN = true;
    if (const int nRet = sl_getInitConnInfoFromDBConfig(sLowerLayer, CHECKING, xConn.xNwHwList, xL1);
        nRet != 0) {
        SL_LOG(ERROR, "sl_getInitConnInfoFromDBConfig() returned failure\n");
        return nRet;
    }
    const bool bStoredWithMACVLAN =
        xL1.sEthLinkIfname.contains("_wan") || xL1.sEthLinkIfname.contains("_awn");
    SL_LOG(DEBUG, "System MACVLAN Support:%d DB WAN Connections with MACVLAN Support:%d\n", xL1.bMACVLAN,
           bStoredWithMACVLAN);
    if (xL1.bMACVLAN != bStoredWithMACVLAN) {
        SL_LOG(DEBUG, "Need DB Correction for Connection %s(%s)\n", xConn.sUCISection.c_str(),
               xConn.sIfname.c_str());
        answerNewNames(xReplyList, xInterface, xConn, xL1);
    }
    return 0;
}
