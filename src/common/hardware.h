// The vendor hardware object: a group for each piece of hardware, and an entry for each connection.
#pragma once

#include "common/database.h"
#include "common/in_hand.h"
#include "common/reply.h"

inline constexpr const char* kNwHardwarePath = "Device.X_KORVEN_COM_NwHardware.";

// The WAN and LAN tables have the same shape under different ids.
struct Side {
    const char* psName;

    const char* psGroupTable;
    ParamId xGroupCount;
    ParamId xEnable;
    ParamId xLinkEnable;
    ParamId xMode;
    ParamId xInterfaceName;
    ParamId xL1ObjectName;

    const char* psConnectionTable;
    ParamId xConnectionCount;
    ParamId xConnectionName;
    ParamId xUciSection;
    ParamId xBaseInterfaceName;

    // As many as the count says, in a list that holds the vendor hardware subtree.
    // A count of groups that is not usable gives none.
    ObjectRange groups(Objects xHardware) const;
    ObjectRange connections(Objects xHardware) const;
    // The same as groups, with an ERROR line for such a count.
    ObjectRange checkedGroups(Objects xHardware, Caller xCaller = {}) const;
};

extern const Side kWanSide;
extern const Side kLanSide;

inline const Side& sideOf(bool bWAN)
{
    return bWAN ? kWanSide : kLanSide;
}

// The vendor hardware subtree as the request sees it: its groups, when a caller has them already, or else a
// read of its own; null when no list could be made.
class NwHardware : public Objects {
public:
    explicit NwHardware(const InHand& xInHand = {}, Caller xCaller = {});

    // Whether its own read, if it made one, was refused: a list that was made may still be empty for that.
    bool failed() const { return m_bOwnRead && !m_xOwn.isRead(); }

private:
    DbList m_xOwn;
    bool m_bOwnRead = false;
};

// 0 when the group that owns the L1 object is enabled. bL1LinkEnabled is written once that group is found.
int sl_isL1Enabled(Str sL1MappingObject, const InHand& xInHand, bool& bL1LinkEnabled);

// The WAN mode ("ETH", "PTM", "ATM", ...) of an L1 object; empty, after a CRITICAL line, when it has none.
Value sl_getConnectionType(Str sL1MappingObject, const InHand& xInHand = {});

// Leaves bMACVLAN alone when no WAN group has a say.
int sl_CheckMACVLANSupport(Str sL1ObjectName, Str sL1MappingObject, const InHand& xInHand, bool& bMACVLAN);

// A WANConnection or LANConnection entry; all empty when there is none.
struct ConnectionEntry {
    Path sConnObjName = {};
    Value sUCISection = {};
    bool bWAN = false;

    explicit operator bool() const { return !sConnObjName.empty(); }
};

// The entry of the connection with this name, on one side.
ConnectionEntry sl_getUCISection(Str sConnIfname, bool bWAN);
// The same on either side, WAN first, in a list that holds the vendor hardware subtree.
ConnectionEntry sl_getConnInfo(Str sConnIfname, Objects xHardware);

// Asks the host to delete an entry, once for all that answer in this reply.
void removeEntry(Reply& xReply, Object xEntry);
void removeEntry(ObjList* pxReply, Object xEntry);
// Asks the host for a new entry.
ReplyObject addConnectionEntry(Reply& xReply, bool bWAN, Str sConnIfname, Str sUCISection, Str sBaseIfname);

// These answer -1 only when no list could be made, and leave sL1ObjName alone when they find nothing.
int sl_getL1ObjNameFromBaseIfName(Str sLanBaseIfname, Value& sL1ObjName);
int sl_getL1ObjNameFromConnIfName(Str sConnIface, bool bWAN, Value& sL1ObjName);

// 0 when a LAN group has this interface, else -1.
int sl_isLANPort(Str sBaseIfname, const InHand& xInHand = {});
