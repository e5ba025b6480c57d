// VLAN terminations that are added on a LAN port, or deleted on either side.
#pragma once

#include "common/lists.h"

// xAdded is the request's VLAN termination that is added; its LowerLayers is the name of a LAN port, not a
// path. Other objects of the request keep what they were sent.
int sl_VLANAdd(xSlRequest& xRequest, Object xAdded);

// A request that also deletes a PPP or IP interface is about a WAN's VLAN, any other about a LAN's.
// The device stays while another VLAN termination has its name, or when it is sKeptIfname.
int sl_VLANDel(xSlRequest& xRequest, Object xVlan, Str sKeptIfname = {});
// What sl_VLANDel would refuse, without deleting anything.
int checkVLANDel(xSlRequest& xRequest, Object xVlan);
