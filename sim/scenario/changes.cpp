/*
 * Takes a picture of the gateway's state and describes how a later picture differs from it. The
 * Snapshot constructor copies the UCI sections, files, database objects and LED state, and
 * changesSince compares them one kind after another and gathers the differences as remarks.
 * Snapshots keep secrets as they are, so a changed password is still noticed; they are masked only
 * when a remark is written.
 */
#include "scenario/changes.h"

#include <algorithm>

#include "host/words.h"

namespace sim {
namespace {

using Item = Snapshot::Item;
using Files = std::map<std::string, std::string>;

constexpr const char* kMask = "********";
// Written in lower case, because isSecret lowers the name before it compares. The whole name has
// to match.
constexpr std::string_view kSecretNames[] = {"password", "pin", "pincode", "x_tavik_keystring", "key-string"};

bool isSecret(std::string_view sName)
{
    std::string sLower;
    // tolower is undefined for a negative char, hence the cast to unsigned char.
    for (const char cNext : sName)
        sLower += static_cast<char>(std::tolower(static_cast<unsigned char>(cNext)));
    return std::count(std::begin(kSecretNames), std::end(kSecretNames), sLower) != 0;
}

// A line of a configuration file, such as "key-string SECRET".
std::string maskedLine(std::string_view sLine)
{
    std::string sShown;
    for (const std::string_view sWord : split(sLine, ' ')) {
        sShown += std::string(sWord) + ' ';
        // All that follows the secret's name is dropped, not just one word: "key-string a b" shows
        // as "key-string ********".
        if (isSecret(trim(sWord)))
            return sShown + kMask;
    }
    // The loop puts a blank after every word; this takes off the last one.
    sShown.pop_back();
    return sShown;
}

// The pointer leads into aItems and holds only while that vector is unchanged.
const Item* findItem(const std::vector<Item>& aItems, const std::string& sName)
{
    const auto xFound =
        std::find_if(aItems.begin(), aItems.end(), [&](const Item& xItem) { return xItem.sName == sName; });
    return xFound != aItems.end() ? &*xFound : nullptr;
}

// The new values of the fields that changed; one that is gone shows as empty.
Fields changedFields(const Fields& aOld, const Fields& aNew)
{
    Fields aChanged;
    for (const Field& xField : aNew) {
        // A name can occur several times, as a list's does, so all its values are compared
        // together. If a list goes from "a" to "a", "b", both entries are shown.
        if (aOld.all(xField.sName) != aNew.all(xField.sName))
            aChanged.push_back(xField);
    }
    for (const Field& xField : aOld) {
        // The second test keeps a list that is gone from being shown once for each old entry.
        if (!aNew.has(xField.sName) && !aChanged.has(xField.sName))
            aChanged.push_back({xField.sName, ""});
    }
    return aChanged;
}

void compareItems(const char* psTopic, const std::vector<Item>& aOld, const std::vector<Item>& aNew,
                  Remarks& aRemarks)
{
    // When an object goes, those below it go unmentioned. After "Device.X.1." the line for
    // "Device.X.1.Y." is left out, but "Device.X.10." still gets its own, thanks to the final dot.
    // This needs the old items to list a parent before its children. UCI items are named without
    // such a dot.
    std::string sLastGone;
    for (const Item& xItem : aOld) {
        const bool bWentWithParent = sLastGone.ends_with('.') && xItem.sName.starts_with(sLastGone);
        if (findItem(aNew, xItem.sName) == nullptr && !bWentWithParent) {
            sLastGone = xItem.sName;
            aRemarks.push_back({psTopic, "- " + xItem.sName});
        }
    }
    for (const Item& xItem : aNew) {
        const Item* pxOld = findItem(aOld, xItem.sName);
        const Fields aShown =
            pxOld != nullptr ? changedFields(pxOld->aValues, xItem.aValues) : xItem.aSettings;
        // A new item without settings gives no remark, and neither does an old one whose fields
        // are all the same.
        if (!aShown.empty())
            aRemarks.push_back(
                {psTopic, (pxOld != nullptr ? "~ " : "+ ") + xItem.sName + ' ' + toText(masked(aShown))});
    }
}

// The lines of sText that sOther does not have as often.
void noteExtraLines(const char* psSign, std::string_view sText, std::string_view sOther, Remarks& aRemarks)
{
    // Each line uses up one twin, so "a", "a", "b" against "a", "b" leaves one "a". Order does not
    // count: a file whose lines only changed places is named as changed, with no lines below it.
    std::vector<std::string_view> asOthers = split(sOther, '\n');
    for (std::string_view sLine : split(sText, '\n')) {
        const auto xTwin = std::find(asOthers.begin(), asOthers.end(), sLine);
        // The twin is sought first, with the whole line; only what is shown ends at a NUL byte.
        sLine = sLine.substr(0, sLine.find('\0'));
        if (xTwin != asOthers.end())
            asOthers.erase(xTwin);
        else if (!sLine.empty())
            aRemarks.push_back({"", psSign + maskedLine(sLine)});
    }
}

void compareFiles(const Files& aOld, const Files& aNew, Remarks& aRemarks)
{
    for (const auto& [sPath, sText] : aOld) {
        if (!aNew.contains(sPath))
            aRemarks.push_back({"file", "- " + sPath});
    }
    for (const auto& [sPath, sText] : aNew) {
        const auto xOld = aOld.find(sPath);
        if (xOld == aOld.end()) {
            aRemarks.push_back({"file", "+ " + sPath});
            noteExtraLines("    ", sText, "", aRemarks);
        } else if (xOld->second != sText) {
            aRemarks.push_back({"file", "~ " + sPath});
            noteExtraLines("  - ", xOld->second, sText, aRemarks);
            noteExtraLines("  + ", sText, xOld->second, aRemarks);
        }
    }
}

std::string describe(const std::optional<LedAttr>& xLed)
{
    // No LED state and a LED that is switched off read the same, so going from one to the other is
    // no change.
    if (!xLed || xLed->unMode == LED_MODE_OFF)
        return "off";
    const std::map<uint32_t, std::string> asColours = {
        {0xFFFFFF, "white"}, {0xFF6600, "amber"}, {0xFF0000, "red"}, {0x00FF00, "green"}};
    const auto xNamed = asColours.find(xLed->unColour);
    // A colour without a name shows as a decimal number: 0x0000FF becomes "255".
    const std::string sColour = xNamed != asColours.end() ? xNamed->second : std::to_string(xLed->unColour);
    if (xLed->unMode == LED_MODE_BLINK)
        return sColour + ", blinking " + std::to_string(xLed->unOnMs) + '/' + std::to_string(xLed->unOffMs) +
               " ms";
    if (xLed->unMode == LED_MODE_PATTERN)
        return sColour + ", pattern " + std::to_string(xLed->unPatternA) + '/' +
               std::to_string(xLed->unPatternB);
    return sColour + ", steady";
}

} // namespace

Fields masked(Fields aFields)
{
    for (Field& xField : aFields) {
        // An empty secret stays empty, so that one that was cleared can be told from one that was
        // set.
        if (isSecret(xField.sName) && !xField.sValue.empty())
            xField.sValue = kMask;
    }
    return aFields;
}

Snapshot::Snapshot(Gateway& xGateway)
    : m_aFiles(xGateway.files().snapshot()), m_sLed(describe(xGateway.platform().xLed))
{
    for (const ConfigSection& xSection : xGateway.uciSections())
        m_aSections.push_back({xSection.sType + ' ' + xSection.sName, xSection.aOptions, xSection.aOptions});
    // Here libuci keeps the network package and its pending changes. UCI is reported by section,
    // not by lines of these files.
    std::erase_if(m_aFiles, [](const auto& xFile) {
        return xFile.first == "/etc/config/network" || xFile.first.starts_with("/tmp/.uci/");
    });
    xGateway.database().at("Device").visit([this](const Node& xNode) {
        // The counts would only repeat what the added and removed objects say.
        Fields aValues = xNode.record().aValues;
        std::erase_if(aValues, [](const Field& xField) { return xField.sName.ends_with("NumberOfEntries"); });
        m_aObjects.push_back({xNode.path(), aValues, xNode.settings()});
    });
}

Remarks Snapshot::changesSince(const Snapshot& xBefore) const
{
    Remarks aRemarks;
    compareItems("uci", xBefore.m_aSections, m_aSections, aRemarks);
    compareFiles(xBefore.m_aFiles, m_aFiles, aRemarks);
    compareItems("db", xBefore.m_aObjects, m_aObjects, aRemarks);
    if (m_sLed != xBefore.m_sLed)
        aRemarks.push_back({"led", m_sLed});
    return aRemarks;
}

} // namespace sim
