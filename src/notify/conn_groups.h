// Connection groups as the host reports them, and their reconciliation with the stored ones.
#pragma once

#include "common/record_list.h"
#include "connection/start_up.h"

// One WAN mode, or one LAN port.
struct ConnGrpInfo {
    Value sConnType;
    Value sEnable;
    Value sLinkEnable;
    Value sMode;
    Value sIfname;
    Value sBondMembers;
    Value sL1ObjectName;
    Value sMACVLAN;
    Value sBond;
    Value sProtos;
    ConnGrpInfo* pxNext = nullptr;

    bool isWan() const { return sConnType == "WAN"; }
    bool isLan() const { return sConnType == "LAN"; }
};

using ConnGroups = RecordList<ConnGrpInfo>;

// Each "Type" parameter opens a record. When memory runs out, the records read so far are kept.
void sl_getConnGrpInfo(Params xParams, ConnGroups& xGroups);

// Completes each record from the stored WAN group of its mode, in a list that holds the vendor hardware
// subtree; its own mode and link state stay.
void sl_fillConnGrpInfo(ConnGroups& xGroups, Objects xHardware);

struct GroupChange : GroupState {
    bool bModified = false;
    // The stored group, unless it is new.
    Path sGroupObjName;
};

// Brings the groups of the request in hand, the handler's working copy, in line with the record.
GroupChange sl_getModifiedVendorObject(const ConnGrpInfo& xGroup, const InHand& xInHand);
// The same, and when anything changed the answer to the host and the group's UCI section.
GroupChange sl_updateVendorConfig(xSlRequest& xRequest, const InHand& xInHand, const ConnGrpInfo& xGroup);

// unOper is OBJ_ADD or OBJ_DEL.
int sl_addRemInterfaceUCISection(const ConnGrpInfo& xGroup, uint32_t unOper);

// Starts the group's connections and reloads the network. -1 only for a record that is neither LAN nor WAN.
int sl_bringConnections(xSlRequest& xRequest, const ConnGrpInfo& xGroup, const InHand& xInHand,
                        GroupState xState);
