#include "extensions/led.h"

#include <errno.h>

#include "common/commands.h"
#include "common/database.h"
#include "common/files.h"
#include "common/results.h"
#include "platform/nurb.h"

namespace {

constexpr uint32_t kTimerPeriod = 30;
constexpr const char* kCounterFile = "/tmp/TavikLedTimeCnt";

// A phase that has been counted this often is overdue.
constexpr int kWpsTimeoutTicks = 5;
constexpr int kWpsEndTicks = 6;
constexpr int kOperationTicks = 3;

// For how many ticks each phase has lasted.
struct TickCounts {
    int nWps = 0;
    int nOperation = 0;

    bool operator==(const TickCounts&) const = default;
};

int writeCounts(TickCounts xCounts, Caller xCaller = {})
{
    const Value sCommand = Value::format("echo %d %d > %s", xCounts.nWps, xCounts.nOperation, kCounterFile);
    SL_LOG_FOR(xCaller, DEBUG, "### COMMAND: |%s|\n", sCommand.c_str());
    return runCommand(sCommand, xCaller);
}

// Counts that cannot be read start again at 0. A missing file is created, and nResult tells how that went.
TickCounts readCounts(int& nResult, Caller xCaller = {})
{
    LineReader xFile = LineReader::ofFile(kCounterFile);
    Value sLine;
    if (!xFile && errno == ENOENT) {
        nResult = writeCounts({}, xCaller);
    } else if (!xFile) {
        SL_LOG_FOR(xCaller, ERROR, "read file error : %s %d\n", kCounterFile, errno);
    } else if (!xFile.next(sLine)) {
        SL_LOG_FOR(xCaller, ERROR, "fgets error : %s %d\n", kCounterFile, errno);
    } else if (const Tokens xNumbers(sLine, " \t");
               beginsWithNumber(xNumbers[0]) && beginsWithNumber(xNumbers[1])) {
        return {toInt(xNumbers[0]), toInt(xNumbers[1])};
    } else {
        SL_LOG_FOR(xCaller, ERROR, "parse error : %s\n", kCounterFile);
    }
    return {};
}

// The next count of a phase; one that has reached its limit is ended with the event.
int countPhase(int nCount, int nLimit, Str sEndEvent)
{
    if (nCount < nLimit)
        return nCount + 1;
    tavik_sl_sendLedNotification(sEndEvent);
    return 0;
}

TickCounts advance(TickCounts xCounts, uint32_t unStatus)
{
    TickCounts xNext;
    if ((unStatus & LED_WPS) != 0) {
        if (xCounts.nWps == kWpsTimeoutTicks)
            tavik_sl_sendLedNotification("wps_timeout");
        xNext.nWps = countPhase(xCounts.nWps, kWpsEndTicks, "wps_end");
    }
    if ((unStatus & LED_OPERATION) != 0)
        xNext.nOperation = countPhase(xCounts.nOperation, kOperationTicks, "oper_timeout");
    if ((unStatus & (LED_WPS | LED_OPERATION)) == 0)
        tavik_sl_sendLedNotification(tavik_sl_InternetStatus() != 0 ? "net_up" : "net_down");
    return xNext;
}

int sendTimer(xNurbMsg& xMsg, TimerList* pxTimers, bool bStart, Caller xCaller = {})
{
    xMsg.pxObjList = ZOBA_CREATE_OBJ();
    if (!sl_addParam(sl_addObjectOper(xMsg.pxObjList, kLedStatusPath, 0), "LedStatus", "")) {
        SL_LOG_FOR(xCaller, CRITICAL, "ZOBA_OBJECT_GET failed for object : %s \n", kLedStatusPath);
        return kTimerMessageFailed;
    }
    xTimerEntry xEntry = {bStart ? 0U : 1U, 1, kTimerPeriod, 1, 0, 0};
    zoba_addTimerList(pxTimers, &xEntry);
    return nurb_sendMsgToKessd(&xMsg, pxTimers) == 0 ? 0 : kErrTimerRefused;
}

} // namespace

int tavik_sl_handleTimer(bool bStart)
{
    xNurbMsg xMsg = {SL_OP_TIMERACTION, SOPT_OBJVALUE, 16, 1, 0, nullptr};
    int nRet = kErrNoMemory;
    if (TimerList* pxTimers = zoba_createTimerList()) {
        nRet = sendTimer(xMsg, pxTimers, bStart);
        zoba_delTimerList(&pxTimers);
    } else {
        SL_LOG(ERROR, "Failed to allocate timer list memory \n");
    }
    zoba_delMsg(&xMsg, 1);
    if (nRet != 0)
        SL_LOG(ERROR, "Unable to %s the LED timer [%d]\n", bStart ? "register" : "cancel", nRet);
    return nRet;
}

int tavik_sl_handleNetworkTimeraction()
{
    const DbList xStored = readSubtree(kLedStatusPath);
    if (!xStored)
        return -1;
    Value sStatus;
    int nResult = sl_getValue(xStored, dm::LedStatus::LedStatus, sStatus);
    const auto unStatus = static_cast<uint32_t>(toInt(sStatus));
    SL_LOG(DEBUG, "status:%d\n", unStatus);

    if (const auto eFrozen = frozenLedState(unStatus)) {
        sl_controlInternetLED(*eFrozen);
        return 0;
    }
    const TickCounts xCounts = readCounts(nResult);
    const TickCounts xNext = advance(xCounts, unStatus);
    return xNext == xCounts ? nResult : writeCounts(xNext);
}
