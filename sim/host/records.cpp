#include "host/records.h"

namespace sim {
namespace {

struct NamedId {
    std::string_view sName;
    uint32_t unId;
};

constexpr std::string_view kPrefix = "NOTIFY_";
constexpr NamedId kNotifications[] = {
#define SL_NAMED_ID(name, id) {#name, id},
    SL_NOTIFICATIONS(SL_NAMED_ID)
#undef SL_NAMED_ID
};

// An error object has a negative code in the place of an id.
int codeIn(uint16_t unId)
{
    return static_cast<int16_t>(unId);
}

} // namespace

const Field* Fields::find(std::string_view sName) const
{
    for (auto xAt = rbegin(); xAt != rend(); ++xAt) {
        if (xAt->sName == sName)
            return &*xAt;
    }
    return nullptr;
}

std::string Fields::operator[](std::string_view sName) const
{
    const Field* pxField = find(sName);
    return pxField != nullptr ? pxField->sValue : "";
}

std::vector<std::string> Fields::all(std::string_view sName) const
{
    std::vector<std::string> asValues;
    for (const Field& xField : *this) {
        if (xField.sName == sName)
            asValues.push_back(xField.sValue);
    }
    return asValues;
}

std::vector<std::string> Fields::names() const
{
    std::vector<std::string> asNames;
    for (const Field& xField : *this)
        asNames.push_back(xField.sName);
    return asNames;
}

std::vector<uint32_t> Outcome::sentIds() const
{
    std::vector<uint32_t> aunIds;
    aunIds.reserve(aSent.size());
    for (const Message& xMessage : aSent)
        aunIds.push_back(xMessage.unId);
    return aunIds;
}

Fields Outcome::sent(uint32_t unId) const
{
    for (const Message& xMessage : aSent) {
        if (xMessage.unId == unId)
            return xMessage.aPayload;
    }
    return {};
}

Fields Outcome::replied(std::string_view sPath) const
{
    Fields aValues;
    for (const Record& xObject : aReply) {
        if (withoutDot(xObject.sPath) == withoutDot(sPath))
            aValues.insert(aValues.end(), xObject.aValues.begin(), xObject.aValues.end());
    }
    return aValues;
}

std::optional<Refusal> refusalOf(const Record& xObject)
{
    if (codeIn(xObject.unOid) < 0)
        return Refusal{codeIn(xObject.unOid), xObject.sPath, "", ""};
    for (const Field& xField : xObject.aValues) {
        if (codeIn(xField.unId) < 0)
            return Refusal{codeIn(xField.unId), xObject.sPath, xField.sName, xField.sValue};
    }
    return std::nullopt;
}

std::string notificationName(uint32_t unId)
{
    for (const NamedId& xKnown : kNotifications) {
        if (xKnown.unId == unId)
            return std::string(xKnown.sName.substr(kPrefix.size()));
    }
    return std::to_string(unId);
}

std::optional<uint32_t> notificationId(std::string_view sName)
{
    for (const NamedId& xKnown : kNotifications) {
        if (xKnown.sName == sName || xKnown.sName.substr(kPrefix.size()) == sName)
            return xKnown.unId;
    }
    return std::nullopt;
}

std::string_view withoutDot(std::string_view sPath)
{
    return sPath.ends_with('.') ? sPath.substr(0, sPath.size() - 1) : sPath;
}

} // namespace sim
