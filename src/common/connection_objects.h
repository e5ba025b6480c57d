// The objects of a request that make up the one connection or bridge that it adds. A form may send other
// connections' objects beside an add, resent or changed for something else; the add reads and answers only
// its own, through a view that shows no others:
//
//     const ConnectionObjects xOwn(xRequest.pxObjList, xAdded);
//     const Objects xObjects = xOwn.view();      first(), all() and Reply::setOnEach() see only these
//
// Its own are the added IP interface, bridge or VLAN termination; the request's objects on its LowerLayers
// chain, and those below any of them (its addresses, the PPPoE values, the ATM link's QoS); its forwarding
// entries, DHCP client and DNS servers, which name it as their Interface or are added naming none, and are no
// user's route. A new bridge's or LAN VLAN's own are also what lies on it through LowerLayers, with their
// addresses; a bridge without an interface of its own in the request takes the first address that belongs to
// no stored interface.
// An entry that names no interface is told by its being added, so a handler turns its adds into changes only
// after its last look through the view.
#pragma once

#include "common/lists.h"

class ConnectionObjects {
public:
    ConnectionObjects(Objects xRequest, Object xAdded);
    ConnectionObjects(const ConnectionObjects&) = delete;
    ConnectionObjects& operator=(const ConnectionObjects&) = delete;
    ~ConnectionObjects() = default;

    Objects view() const { return m_xViewHead; }
    bool holds(const ObjList* pxNode) const;

private:
    static constexpr int kMaxLayers = 8;

    bool isInChain(Object xObj) const;
    bool isReferenceToAdded(Object xObj) const;

    Objects m_xRequest;
    Object m_xAdded;
    // The added object first, then the layers below it that the request holds, from the top, then those on
    // it.
    Object m_axChain[kMaxLayers];
    int m_nLayers = 0;
    Object m_xBridgeAddress;
    ViewHead m_xViewHead;
};

// Whether a forwarding entry is a user's route: one with StaticRoute "true" or "1", or a destination or mask
// other than empty or "0.0.0.0". Any other is the entry of the connection that it names, which a form may
// send as a default route.
bool isUserRoute(Object xEntry);
