// The state behind the platform's C functions. They take no context, so there is one Platform at a time.
#pragma once

#include <unordered_set>

#include "host/database.h"
#include "platform/druma.h"
#include "platform/grul.h"

namespace sim {

// Counts the calls of one kind, and makes one of them fail.
class Fault {
public:
    // Counts anew, and fails the Nth call from now; 0 fails none.
    void failAt(size_t unCall)
    {
        m_unFailAt = unCall;
        m_unCount = 0;
    }
    size_t count() const { return m_unCount; }
    bool fired() const { return m_unFailAt != 0 && m_unCount >= m_unFailAt; }

    // Counts a call, and tells whether it is the one to fail.
    bool strikes() { return ++m_unCount == m_unFailAt; }

private:
    size_t m_unFailAt = 0;
    size_t m_unCount = 0;
};

// The memory of the zoba_ functions.
class Heap {
public:
    Heap() = default;
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;
    ~Heap();

    void* allocate(size_t unCount, size_t unSize);
    void release(void* pvBlock);
    void checkLive(void* pvBlock) const;
    // Between requests, anything but 0 is a leak.
    size_t liveBlocks() const { return m_apvLive.size(); }

private:
    std::unordered_set<void*> m_apvLive;
};

// Two exit statuses that are none: the command could not be started, and the host never wrote its status.
inline constexpr int kNotStarted = -1000;
inline constexpr int kStatusUnwritten = -1001;

struct Platform {
    Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    ~Platform();
    static Platform& current();

    // Records a command, hands it to fnShell unless it is to fail, and gives its exit status.
    int runCommand(const std::string& sCommand);
    // The name under which the library gets an object.
    std::string nameOf(const Node& xNode) const;

    Database xDatabase;
    // Whether the names of objects end in a dot. Hosts differ.
    bool bFinalDots = true;
    uint32_t unLogSetting = 0;

    Heap xHeap;
    // Every block and node that the library asks for. The nodes that a read returns are the host's doing.
    Fault xAllocations;
    Fault xReads;
    Fault xCommands;

    // A command that contains the key is not carried out, and ends with this status.
    std::map<std::string, int> aExitStatuses;
    // Carries a command out and gives its exit status. Without it, commands are only recorded.
    std::function<int(const std::string&)> fnShell;

    // The interfaces that have counters.
    std::map<std::string, IfStats> aTraffic;
    bool bGivesMacaddrs = true;
    bool bAcceptsTimers = true;
    // The period of the LED timer while it is registered.
    std::optional<uint32_t> unTimerPeriod;
    std::optional<LedAttr> xLed;

    // Since the current request began.
    std::vector<std::string> asCommands;
    std::vector<Message> aSent;
};

// The callback table, which works on the current Platform.
xSlHostCtx* hostCallbacks();

// What druma_getNextMacaddr answers for an interface.
std::string macaddrFor(std::string_view sIfname);

} // namespace sim
