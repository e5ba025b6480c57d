// A connection's interface section. Each writer commits and answers the commit's result; the caller reloads.
// Without bL1LinkEnabled only the few options are set that do not depend on the link.
#pragma once

#include "connection/iface_cfg.h"

int sl_setConfigStatic(Str uci_section, const IfaceCfg& xCfg, bool bL1LinkEnabled);
// Hands an interface with "wwan" in its name to the cellular writer.
int sl_setConfigDhcp(Str uci_section, const IfaceCfg& xCfg, bool bL1LinkEnabled);
int sl_setConfigPPPoE(Str uci_section, const IfaceCfg& xCfg, bool bL1LinkEnabled);
int sl_setConfigPPPoA(Str uci_section, const IfaceCfg& xCfg, bool bL1LinkEnabled);

// The one of these four that a stored AddressingType calls for; -1 for any other.
int writeConnection(Str uci_section, Str sAddrType, const IfaceCfg& xCfg, bool bL1LinkEnabled);

// A bridged WAN; the first also gives its bridge the whole new member list.
int sl_setConfigBridgedAdd(Str uci_section, const IfaceCfg& xCfg, Str br_uci_section, Str br_ifnames,
                           bool bL1LinkEnabled);
int sl_setConfigBridgedInit(Str uci_section, const IfaceCfg& xCfg, bool bL1LinkEnabled);

// Adds the SIM's and the access point's settings from the database. -1 when they cannot be read.
int tavik_sl_setConfigMobile(Str uci_section, const IfaceCfg& xCfg, bool bL1LinkEnabled);
