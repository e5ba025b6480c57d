// quagga's configuration files.
#pragma once

#include "common/text.h"

struct RipCfg {
    Value sEnable;
    Value sReportInterval;
    Value sNeighbor;
    Value sAuthEnable;
    Value sKeyId;
    Value sKeyString;
    Value sWANIfname;
    Value sLANIfname;
    Value sVersion = "2";
    Value sSendVersion = "2";
    Value sRecvVersion = "2";
};

// Writes ripd.conf, zebra.conf and ripd.reportinginterval. -1 when one of them could not be written,
// or, before any is touched, when a value has a line break.
int tavik_RIP_setConfigFile(const RipCfg& xRipCfg);
