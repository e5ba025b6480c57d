/*
 * Takes the section away before the devices under it, and announces and reloads only after both.
 */
#include "modify/ppp_switch_off.h"

#include "common/commands.h"
#include "common/uci_section.h"
#include "connection/vlan.h"

int switchOffPpp(xSlRequest& xRequest, const ChangedConnection& xConn)
{
    const UciWatch xUci;
    if (xConn.bWasOff && !UciSection(xConn.xEntry.sUCISection).exists())
        return xUci.result();

    deleteSection(xConn.xEntry.sUCISection);
    deleteWanDevices(xConn.xL1, xConn.xEntry.sUCISection, xConn.xInHand);
    // A failed deletion ends here, so no one is told of a connection going down.
    if (xUci.failed())
        return -1;
    sl_sendConnDownNotification(xRequest, xConn.describe(), xConn.oldAddress());
    sl_reloadNetwork();
    return 0;
}
