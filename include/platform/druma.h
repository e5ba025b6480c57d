// The host's system-command library.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Declares a C interface for shell commands, services, modules and interface statistics, with the
// two records that cross it by pointer. The records fill the gaps between their named fields with
// reserved arrays, so that each named field lands on the offset that the assertions below demand.
inline constexpr int DRUMA_WAIT = 1;
inline constexpr size_t DRUMA_MACADDR_SIZE = 32;

extern "C" {

struct ProcdService {
    uint8_t bEnable;
    char acReserved1[2083];
    char sName[128];
    char acReserved2[1920];
    char sCommand[1024];
    char acReserved3[2048];
};

struct IfStats {
    char acReserved1[24];
    uint64_t unRxPackets;
    uint64_t unTxPackets;
    uint64_t unRxBytes;
    uint64_t unTxBytes;
    uint32_t unRxErrors;
    uint32_t unTxErrors;
    char acReserved2[8];
    uint32_t unRxMulticast;
    char acReserved3[60];
};

// Runs a shell command; non-zero when it could not be started.
int druma_spawn(const char* psCommand, int nWait, int* pnExitStatus);
int druma_procdSpawn(const char* psAction, ProcdService* pxService);
int druma_insmod(const char* psModulePattern, int nOptions);
// psMacaddr holds DRUMA_MACADDR_SIZE bytes; non-zero when no address is given.
int druma_getNextMacaddr(const char* psIfname, char* psMacaddr);
int druma_ifconfigStats(const char* psIfname, IfStats* pxStats);

} // extern "C"

// No hidden padding is involved: 1 + 2083 puts sName at 2084, 128 + 1920 more put sCommand at
// 4132, and 1024 + 2048 complete the 7204 bytes.
static_assert(sizeof(ProcdService) == 7204);
static_assert(offsetof(ProcdService, sName) == 2084 && offsetof(ProcdService, sCommand) == 4132);
static_assert(sizeof(IfStats) == 136);
static_assert(offsetof(IfStats, unRxPackets) == 24 && offsetof(IfStats, unTxPackets) == 32);
static_assert(offsetof(IfStats, unRxBytes) == 40 && offsetof(IfStats, unTxBytes) == 48);
static_assert(offsetof(IfStats, unRxErrors) == 56 && offsetof(IfStats, unTxErrors) == 60);
static_assert(offsetof(IfStats, unRxMulticast) == 72);
