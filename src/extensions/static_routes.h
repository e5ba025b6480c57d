// The user's static IPv4 routes: forwarding entries whose StaticRoute is "true" or "1", each a UCI
// section "route<N>".
#pragma once

#include "common/lists.h"

struct RouteCfg {
    Value sInterface;
    Value sTarget;
    Value sNetmask;
    Value sGateway;
};

// These commit, and leave the reload to the caller.
int sl_setStaticRoute(Str uci_section, const RouteCfg& xRoute, bool bWrite = true);
int sl_delStaticRoute(Str uci_section);

int Ipv4_validateIPv4Addr(Str sText);

// Installs the stored routes, whatever the router's switch says.
int sl_initStaticRoutes();

// 0 when the entry describes a route that could be installed, else -1. Changes nothing.
int checkStaticRoute(Object xEntry);
// The same for a change of a stored route, whose values the request need not all carry.
int checkRouteChange(Object xEntry);
// Installs the entry's route, and tells the entry which Interface it got; or removes it. Reloads the network.
int sl_configureStaticRouting(Object xEntry, bool bAdd);

// Removes the route of an entry that is being deleted, if the stored entry is a static route.
int removeStoredRoute(Object xEntry);

// Whether a changed entry is a static route, by the request's word or else the database's.
bool isStaticRouteChange(Object xEntry);

enum RouteAction { ROUTES_REAPPLY = 1, ROUTES_INSTALL_ALL = 2, ROUTES_REMOVE_ALL = 3 };
// ROUTES_REAPPLY takes the changed entries from xRequest, and refuses them all when one is wrong.
int tavik_sl_StaticRouteModify(Objects xRequest, RouteAction eAction);
