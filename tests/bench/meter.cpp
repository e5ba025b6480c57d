#include "meter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdarg>
#include <tuple>
#include <utility>

#include "common/libuci.h"
#include "common/os.h"
#include "entry/entry.h"
#include "host/errors.h"
#include "host/platform.h"
#include "platform/nurb.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

struct Tally {
    Clock::duration xWhole{};
    Clock::duration xOutside{};
    size_t unCrossings = 0;
    size_t unRequests = 0;
    size_t unReads = 0;
    size_t unUciCalls = 0;
    size_t unReloads = 0;
};

Tally g_xTally;
// The host and the machine call wrapped functions too. Only a call from the library is a crossing.
bool g_bInLibrary = false;

// Lives for as long as a call out of the library lasts.
class Crossing {
public:
    explicit Crossing(bool bUci = false) : m_bCounts(std::exchange(g_bInLibrary, false))
    {
        if (!m_bCounts)
            return;
        m_xStart = Clock::now();
        ++g_xTally.unCrossings;
        g_xTally.unUciCalls += bUci ? 1 : 0;
    }
    Crossing(const Crossing&) = delete;
    Crossing& operator=(const Crossing&) = delete;
    ~Crossing()
    {
        g_bInLibrary = m_bCounts;
        if (m_bCounts)
            g_xTally.xOutside += Clock::now() - m_xStart;
    }

private:
    bool m_bCounts;
    Clock::time_point m_xStart;
};

template <auto pfReal, bool bUci, class Result, class... Arguments>
Result cross(Arguments... xArguments)
{
    const Crossing xCrossing(bUci);
    return pfReal(xArguments...);
}

template <class Function>
void inLibrary(Function fnWork)
{
    g_bInLibrary = true;
    const Clock::time_point xStart = Clock::now();
    fnWork();
    g_xTally.xWhole += Clock::now() - xStart;
    g_bInLibrary = false;
}

// What one crossing adds to the whole time and to the time outside.
struct Overhead {
    double dWhole = 1;
    double dOutside = 0;
};

// A request has thousands of crossings, and the two looks at the clock take longer than most of what the
// library does between them. The quickest round is the one that was not disturbed.
Overhead calibrate()
{
    constexpr int kRounds = 200;
    constexpr int kCrossings = 1000;
    Overhead xBest;
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        inLibrary([] {
            for (int nCrossing = 0; nCrossing < kCrossings; ++nCrossing)
                const Crossing xEmpty;
        });
        const Tally xRound = std::exchange(g_xTally, {});
        if (const double dWhole = Seconds(xRound.xWhole).count() / kCrossings; dWhole < xBest.dWhole)
            xBest = {dWhole, Seconds(xRound.xOutside).count() / kCrossings};
    }
    return xBest;
}

int sendNotify(xNotifyMsg* pxMsg, uint32_t unCount)
{
    const Crossing xCrossing;
    return sim::hostCallbacks()->pfSendNotify(pxMsg, unCount);
}

uint32_t getLogSetting(uint16_t unSid)
{
    const Crossing xCrossing;
    return sim::hostCallbacks()->pfGetLogSetting(unSid);
}

// Variable arguments cannot be handed on as they are, so they go on as a fixed number of words.
int getValueFromDb(ObjList* pxList, xDbReadStatus* pxStatus, ...)
{
    const Crossing xCrossing;
    std::array<uintptr_t, 32> aunWords = {};
    va_list xArgs;
    va_start(xArgs, pxStatus);
    for (size_t unAt = 0; const char* psText = va_arg(xArgs, const char*); unAt += 2) {
        if (unAt + 2 >= aunWords.size())
            sim::misuse("a database read has more arguments than the meter hands on");
        const bool bPath = unAt == 0 || std::string_view(psText).starts_with("Device.");
        aunWords[unAt] = reinterpret_cast<uintptr_t>(psText);
        aunWords[unAt + 1] =
            bPath ? va_arg(xArgs, uint32_t) : reinterpret_cast<uintptr_t>(va_arg(xArgs, const char*));
    }
    va_end(xArgs);
    return std::apply(
        [&](auto... unWords) { return sim::hostCallbacks()->pfGetValueFromDb(pxList, pxStatus, unWords...); },
        aunWords);
}

} // namespace

void meteredEntry(xSlHostCtx* /*pxHost*/, xSlRequest* pxRequest)
{
    static xSlHostCtx xCallbacks = {nullptr, sendNotify, nullptr, nullptr, getLogSetting, getValueFromDb};
    const sim::Platform& xPlatform = sim::Platform::current();
    const size_t unEarlierReads = xPlatform.xReads.count();
    inLibrary([&] { sl_network_handler(&xCallbacks, pxRequest); });
    ++g_xTally.unRequests;
    g_xTally.unReads += xPlatform.xReads.count() - unEarlierReads;
    g_xTally.unReloads += std::ranges::count(xPlatform.asCommands, "ubus call network reload");
}

double takeReading(Reading& xSum)
{
    const Tally xTally = std::exchange(g_xTally, {});
    static const Overhead kOverhead = calibrate();
    const double dWhole = Seconds(xTally.xWhole).count() - xTally.unCrossings * kOverhead.dWhole;
    const double dOutside = Seconds(xTally.xOutside).count() - xTally.unCrossings * kOverhead.dOutside;
    xSum.dSeconds += dWhole;
    xSum.dOwnSeconds += dWhole - dOutside;
    xSum.dRequests += xTally.unRequests;
    xSum.dReads += xTally.unReads;
    xSum.dUciCalls += xTally.unUciCalls;
    xSum.dReloads += xTally.unReloads;
    return dWhole;
}

} // namespace bench

// An indirect function lets the wrapper take its signature from the declaration of what it wraps.
#define WRAP(symbol, function, bUci)                                                                         \
    extern "C" {                                                                                             \
    decltype(function) __real_##symbol;                                                                      \
    static decltype(&function) resolve_##symbol() __attribute__((used));                                     \
    static decltype(&function) resolve_##symbol()                                                            \
    {                                                                                                        \
        return bench::cross<__real_##symbol, bUci>;                                                          \
    }                                                                                                        \
    decltype(function) __wrap_##symbol __attribute__((ifunc("resolve_" #symbol)));                           \
    }
#define WRAP_HOST(symbol) WRAP(symbol, symbol, false)
#define WRAP_UCI(symbol) WRAP(symbol, symbol, true)
#define WRAP_MACHINE(symbol, function) WRAP(symbol, function, false)

// What is missing here is charged to the library.
WRAP_HOST(GRUL_LEDSetAttribute)
WRAP_HOST(druma_getNextMacaddr)
WRAP_HOST(druma_ifconfigStats)
WRAP_HOST(druma_insmod)
WRAP_HOST(druma_procdSpawn)
WRAP_HOST(druma_spawn)
WRAP_HOST(nurb_getValue)
WRAP_HOST(nurb_sendMsgToKessd)
WRAP_HOST(zoba_addObjList)
WRAP_HOST(zoba_addParamList)
WRAP_HOST(zoba_addTimerList)
WRAP_HOST(zoba_calloc)
WRAP_HOST(zoba_copyCompleteObjList)
WRAP_HOST(zoba_copyObjList)
WRAP_HOST(zoba_copyParamList)
WRAP_HOST(zoba_createTimerList)
WRAP_HOST(zoba_delMsg)
WRAP_HOST(zoba_delObj)
WRAP_HOST(zoba_delParam)
WRAP_HOST(zoba_delTimerList)
WRAP_HOST(zoba_free)
WRAP_HOST(zoba_getValue)
WRAP_HOST(zoba_paramListOnly)
WRAP_HOST(zoba_setValue)

WRAP_UCI(uci_commit)
WRAP_UCI(uci_delete)
WRAP_UCI(uci_free_context)
WRAP_UCI(uci_list_configs)
WRAP_UCI(uci_lookup_ptr)
WRAP_UCI(uci_save)
WRAP_UCI(uci_set)
WRAP_UCI(uci_unload)

WRAP_MACHINE(_ZN2os8openFileE3Strij, os::openFile)
WRAP_MACHINE(_ZN2os6existsE3Str, os::exists)
WRAP_MACHINE(_ZN2os10removeFileE3Str, os::removeFile)
WRAP_MACHINE(_ZN2os13openDirectoryE3Str, os::openDirectory)
WRAP_MACHINE(_ZN2os8runShellE3Str, os::runShell)
WRAP_MACHINE(_ZN2os8openPipeE3Str, os::openPipe)
WRAP_MACHINE(_ZN2os9closePipeEP8_IO_FILE, os::closePipe)
WRAP_MACHINE(_ZN2os12hasInterfaceE3Str, os::hasInterface)
WRAP_MACHINE(_ZN2os7openUciEv, os::openUci)
WRAP_MACHINE(_ZN2os11writeSyslogEiPKcP13__va_list_tag, os::writeSyslog)
