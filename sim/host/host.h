// The host daemon: it makes requests of a service library and stores the replies.
// It knows the library only by its entry and its registration, so it can serve one that was loaded by dlopen.
#pragma once

#include <utility>

#include "host/platform.h"

namespace sim {

using Entry = void (*)(xSlHostCtx*, xSlRequest*);

// The service id in every request.
inline constexpr uint16_t kServiceId = 7;

// examples/factory.db, built in.
std::string_view factoryDatabase();

// The payload of the example board's interface registration: the LAN ports eth0_1 to eth0_4, and the WAN
// groups eth1 (ETH), ptm0 (PTM, the only one with MACVLAN) and atm (ATM), all enabled and with their link up.
Fields standardHardware();

class Host {
public:
    Host(Entry pfEntry, const xSlRegistration& xRegistration, std::string_view sFactory = factoryDatabase());

    // Each of these stores the reply, then delivers the notifications that the library subscribes to.
    Outcome init();
    Outcome uninit();
    Outcome tick();
    Outcome notify(uint32_t unId, const Fields& aPayload = {});
    // unFrom is WEB, TOLVD or TR69. Paths and values may hold aliases, also of objects that the request adds.
    // An add names a table, or an instance that does not exist yet. Naming what is not there is an Error.
    Outcome modify(uint32_t unFrom, const Records& aObjects);
    // Asks for the stored objects at and below a path.
    Outcome get(std::string_view sPath);

    // A request exactly as given, but for the ids, which are filled in. Nothing is stored or delivered.
    Outcome call(uint32_t unOps, uint32_t unFrom = 0, const Records& aObjects = {});
    // The same with a function in the place of the entry: for tests of the library's inner functions.
    Outcome invoke(const std::function<int(xSlRequest&)>& fnHandler, const Records& aObjects = {},
                   const Fields& aPayload = {});

    Database& database() { return m_xPlatform.xDatabase; }
    Platform& platform() { return m_xPlatform; }
    std::string value(std::string_view sParamPath) const { return m_xPlatform.xDatabase.value(sParamPath); }
    void setEntry(Entry pfEntry) { m_pfEntry = pfEntry; }

    // The reply errors of all requests since it was last called, follow-ups included.
    std::vector<std::string> takeReplyErrors() { return std::exchange(m_asReplyErrors, {}); }

private:
    Outcome exchange(xSlRequest xRequest, const std::function<void(xSlRequest&)>& fnServe);
    Outcome send(const xSlRequest& xRequest);
    Outcome deliver(const Message& xMessage);
    Outcome finish(Outcome xOutcome);
    void store(Outcome& xOutcome, const Records& aObjects, const std::vector<std::string>& asPrepared = {});

    Records prepare(Records aObjects, std::vector<std::string>& asPrepared);
    void withdraw(const std::vector<std::string>& asPrepared);
    Outcome storeAndActivate(Outcome xCompared, const std::vector<std::string>& asPrepared);

    Platform m_xPlatform;
    Entry m_pfEntry;
    std::vector<uint32_t> m_aunSubscribed;
    std::vector<std::string> m_asReplyErrors;
};

} // namespace sim
