#include "connection/old_connection.h"

#include "common/connection_kind.h"
#include "common/uci_section.h"
#include "connection/device_change.h"
#include "connection/vlan.h"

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

} // namespace

int sl_delOldConn(xSlRequest& xRequest, const StoredConnection& xConn, Str sLowerLayer)
{
    SL_LOG(DEBUG, "Deleting UCI Sections related to connection %s created on: %s \n",
           xConn.sUCISection.c_str(), sLowerLayer.c_str());
    ConnL1Info xL1;
    if (const int nRet = sl_getConnInfoFromDBConfig(sLowerLayer, NON_CHECKING, xConn.xInHand, xL1);
        nRet != 0) {
        SL_LOG(ERROR, "sl_getConnInfoFromDBConfig() returned failure\n");
        return nRet;
    }
    sl_taksBeforeWANDown(xRequest, xConn, sl_getWANIfaceName(xL1, xConn.sUCISection));

    deleteSection(xConn.sUCISection);
    deleteWanDevices(xL1, xConn.sUCISection, xConn.xInHand);
    return 0;
}

int sl_doDBCorrection(Object xInterface, Str sLowerLayer, const StoredConnection& xConn)
{
    if (connectionKind(xInterface, xConn.bWAN, xConn.sUCISection).bLoopback ||
        xConn.sUCISection.startsWith("ipoa_") || xConn.sIfname.startsWith("pppoa-")) {
        SL_LOG(DEBUG, "DB Correction is not needed for %s[%s]\n", xConn.sUCISection.c_str(),
               xConn.sIfname.c_str());
        return 0;
    }
    if (!xConn.xInHand.xReply) {
        SL_LOG(DEBUG, "SL Data is not having Object List\n");
        return -1;
    }
    if (!xConn.bWAN && !connectionKind(xInterface, false, xConn.sUCISection).bLanVlan)
        return 0;

    ConnL1Info xL1;
    if (const int nRet = sl_getInitConnInfoFromDBConfig(sLowerLayer, CHECKING, xConn.xInHand, xL1);
        nRet != 0) {
        SL_LOG(ERROR, "sl_getInitConnInfoFromDBConfig() returned failure\n");
        return xConn.bWAN ? nRet : 0;
    }
    SL_LOG(DEBUG, "System MACVLAN Support:%d DB WAN Connections with MACVLAN Support:%d\n", xL1.bMACVLAN,
           isMacvlanName(xL1.sEthLinkIfname));
    // The connection runs under its new name all the same, so its answer must not say that it is off.
    // Names that are not corrected now are still the old ones at the next start-up, which corrects them.
    DeviceChange(xConn, xL1, connectionKind(xInterface, xConn.bWAN, xConn.sUCISection, &xL1))
        .follow(xInterface.path());
    return 0;
}
