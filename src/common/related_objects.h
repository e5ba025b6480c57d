// The objects that hang on a connection elsewhere in the data model.
// Each collector appends the one that it finds to the reply, with nObjOper, and hands it back in xObj.
// Finding none is no failure: xObj then ignores its parameters. -1 when no list could be made.
#pragma once

#include "common/reply.h"

// The connection's own forwarding entry, as opposed to a user's static route.
int sl_getRouterObject(Str sMappingObjName, uint32_t nObjOper, Reply& xReply, ReplyObject& xObj);
// The same entry, as a change.
int sl_populateRouterObject(Str sMappingObjName, Reply& xReply);

// These also answer -1 when the append fails.
int sl_getDhcp4ClientObject(Str sMappingObjName, uint32_t nObjOper, Reply& xReply, ReplyObject& xObj);
int sl_getPPPObject(Str sConnIfname, uint32_t nObjOper, Reply& xReply, ReplyObject& xObj);
// Only for deleting.
int sl_getBridgePortObject(Str sPortName, uint32_t nObjOper, Reply& xReply, ReplyObject& xObj);

// For an IP interface that is deleted: the next one with its number must not inherit its forwarding entry
// or its DHCP client.
int removeRelatedObjects(Str sMappingObjName, Reply& xReply);

inline constexpr const char* kRouterPath = "Device.Routing.Router.1.";
inline constexpr const char* kForwardingTable = "Device.Routing.Router.1.IPv4Forwarding.";

// Only a user's route says so. An entry that does not, and names a connection, is that connection's own.
bool isStaticRoute(Object xEntry);
// In a read of kRouterPath.
Object findOwnRoute(Objects xRouter, Str sMappingObjName, Caller xCaller = {});
// In a read of "Device.DHCPv4.".
Object findDhcpClient(Objects xDhcp, Str sMappingObjName);

// Asks the host for the forwarding entry of a new connection.
ReplyObject addOwnRoute(Reply& xReply, Str sMappingObjName, uint32_t unFlag = 0);
