// What goes to the library and comes back from it, as plain values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/notifications.h"

namespace sim {

// A parameter, an entry of a notification's payload or a UCI option.
struct Field {
    std::string sName;
    std::string sValue;
    uint16_t unId = 0;
    uint32_t unFlag = 0;

    bool operator==(const Field& xOther) const { return sName == xOther.sName && sValue == xOther.sValue; }
};

// Fields in their order. A name may occur more than once, and then the later one counts.
struct Fields : std::vector<Field> {
    using std::vector<Field>::vector;

    const Field* find(std::string_view sName) const;
    bool has(std::string_view sName) const { return find(sName) != nullptr; }
    // Empty when it is absent.
    std::string operator[](std::string_view sName) const;
    std::vector<std::string> all(std::string_view sName) const;
    std::vector<std::string> names() const;
};

// An object of a request or a reply.
struct Record {
    std::string sPath;
    uint32_t unOper = OBJ_MODIFY;
    Fields aValues = {};
    uint32_t unFlag = 0;
    uint16_t unOid = 0;
    uint16_t unSid = 0;
};
using Records = std::vector<Record>;

struct Message {
    uint32_t unId = 0;
    Fields aPayload;
};

// What an error object says. sParam is empty when the whole object was refused.
struct Refusal {
    int nCode = 0;
    std::string sPath;
    std::string sParam;
    std::string sValue;

    bool operator==(const Refusal&) const = default;
};

struct Outcome {
    // Of a NOTIFY request: the notification that was delivered.
    std::optional<Message> xDelivered;
    int nResult = 0;
    // Of the management server's change: the comparison's result. nResult is that of the last request made.
    std::optional<int> nCompared;
    Records aReply;
    std::optional<Refusal> xRefusal;
    std::vector<Message> aSent;
    std::vector<std::string> asCommands;
    // What the host could not apply of the reply.
    std::vector<std::string> asReplyErrors;
    // The notifications that came back to the library afterwards, in the order of their delivery.
    std::vector<Outcome> aFollowUps;

    std::vector<uint32_t> sentIds() const;
    // The payload of the first notification sent with this id; empty without one.
    Fields sent(uint32_t unId) const;
    // The values of all reply objects with this path, with or without the final dot.
    Fields replied(std::string_view sPath) const;
};

std::optional<Refusal> refusalOf(const Record& xObject);

// "WAN_UP" for 71; the number for an id without a name.
std::string notificationName(uint32_t unId);
// Takes such a name, with or without "NOTIFY_".
std::optional<uint32_t> notificationId(std::string_view sName);

std::string_view withoutDot(std::string_view sPath);

} // namespace sim
