#include "common/globals.h"

xSlHostCtx* pxSlToCall = nullptr;
uint16_t unvandrelLogLevel = 5;
uint16_t unvandrelLogType = 1;
CpuConf xCpuConf = {};
