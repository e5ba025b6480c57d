#include "fuzz/player.h"

#include <algorithm>
#include <array>

#include "fuzz/oracle.h"
#include "host/errors.h"
#include "scenario/scenario.h"

namespace {

constexpr size_t kMaxSteps = 12;
constexpr uint32_t kLogEverywhere = 73;

// Words that the library acts on, and texts that tend to break things.
constexpr std::string_view kWords =
    "|0|1|-1|true|false|TRUE|4094|4095|32767|2147483647|-2147483648|99999999999999999999|WAN|LAN|ETH|PTM|ATM|EoA|IPoA|"
    "PPPoA|PPPoE|DHCP|Static|X_KORVEN_COM_PPPoE|X_KORVEN_COM_PPPoA|X_KORVEN_COM_Bridged|lo|br-lan|br-lan2|lan|lan2|"
    "loopback|eth1|eth1.100|eth1_wan2|ptm0_wan8|nas0|atm|wwan0|lte0|pppoe-wan8|pppoa-wan8|wan2|wan8|awn8|wan2_6|0.0.0.0|"
    "192.168.0.1|10.0.0.1|255.255.255.255|::1|::1/6$(x)|fe80::1/129|a [MWAN1:member2]|MWAN[:|__st__|,|Device.|"
    "Device.Bridging.Bridge.1.|$(reboot)|`x`|a'b|a b|a;b|a\nb|../../x|wan2.proto=none|%s%n|net_up|wps_error|dryrun_on|"
    "dryrun_off|oper_start|upgrade|overheat|wifi_off|off|..|a\rb";

// Past its end it reads as zeros, which distort nothing.
class Input {
public:
    explicit Input(std::span<const uint8_t> aunBytes) : m_aunRest(aunBytes) {}
    bool empty() const { return m_aunRest.empty(); }

    size_t below(size_t unLimit)
    {
        if (empty())
            return 0;
        const size_t unByte = m_aunRest.front();
        m_aunRest = m_aunRest.subspan(1);
        return unByte % unLimit;
    }

    template <class Items>
    auto& oneOf(Items& aItems)
    {
        return aItems[below(aItems.size())];
    }

    std::string text()
    {
        std::string sText;
        for (size_t unLeft = below(MAX_VALUE_SIZE); unLeft > 0 && !empty(); --unLeft) {
            const auto cNext = static_cast<char>(below(256));
            sText += cNext == '\0' || cNext == kSecretMark ? '_' : cNext;
        }
        return sText;
    }

private:
    std::span<const uint8_t> m_aunRest;
};

void markSecrets(sim::Fields& aValues)
{
    for (sim::Field& xField : aValues) {
        const std::string& sName = xField.sName;
        if (sName == "Password" || sName == "password" || sName == "PIN" || sName == "X_TAVIK_KeyString")
            xField.sValue = (kSecretMark + xField.sValue).substr(0, MAX_VALUE_SIZE - 1);
    }
}

class Player {
public:
    explicit Player(std::span<const uint8_t> aunInput) : m_xInput(aunInput) {}
    std::string play();

private:
    void step();
    void storeAnything();
    void armFault();
    void callDirectly();
    void playRequest(size_t unDistortions);
    std::string anyValue(const std::string& sOld);
    const sim::Node& anyObject();
    sim::Field anyField(const sim::Node& xNode);
    void distort(sim::Clause& xClause);
    void distort(sim::Statement& xStatement);

    Input m_xInput;
    sim::Gateway m_xGateway;
    std::string m_sWrong;
};

std::string Player::anyValue(const std::string& sOld)
{
    static const std::vector<std::string_view> asWords = sim::split(kWords, '|');
    switch (m_xInput.below(5)) {
    case 0:
        return std::string(m_xInput.oneOf(asWords));
    case 1:
        return anyObject().path();
    case 2:
        return (sOld + m_xInput.text()).substr(0, MAX_VALUE_SIZE - 1);
    case 3:
        return (sOld + std::string(MAX_VALUE_SIZE, '9')).substr(0, MAX_VALUE_SIZE - 1);
    default:
        return m_xInput.text();
    }
}

const sim::Node& Player::anyObject()
{
    std::vector<const sim::Node*> apxNodes;
    m_xGateway.database().at("Device.").visit([&apxNodes](const sim::Node& xNode) {
        if (!xNode.type().aParams.empty() && xNode.type().sName != "Stats")
            apxNodes.push_back(&xNode);
    });
    return *m_xInput.oneOf(apxNodes);
}

sim::Field Player::anyField(const sim::Node& xNode)
{
    const std::string sName = m_xInput.oneOf(xNode.type().aParams).sName;
    std::string sOld = xNode.value(sName).value_or("");
    std::erase(sOld, kSecretMark);
    return {sName, anyValue(sOld)};
}

void Player::distort(sim::Clause& xClause)
{
    if (xClause.aValues.empty())
        return;
    const auto xField =
        xClause.aValues.begin() + static_cast<ptrdiff_t>(m_xInput.below(xClause.aValues.size()));
    const size_t unHow = m_xInput.below(8);
    if (unHow == 6)
        xClause.aValues.erase(xField);
    else if (unHow == 7)
        xClause.aValues.push_back({xField->sName, anyValue("")});
    else
        xField->sValue = anyValue(xField->sValue);
}

void Player::distort(sim::Statement& xStatement)
{
    std::vector<sim::Clause>& aObjects = xStatement.aObjects;
    if (xStatement.xHead.sVerb == "write" || xStatement.xHead.sVerb == "route")
        xStatement.xHead.asArguments.back() = anyValue("");
    if (aObjects.empty())
        return distort(xStatement.xHead);

    sim::Clause& xObject = m_xInput.oneOf(aObjects);
    const size_t unHow = m_xInput.below(8);
    if (unHow == 4) {
        std::swap(xObject, aObjects.back());
    } else if (unHow == 5 && aObjects.size() > 1) {
        aObjects.erase(aObjects.begin() + (&xObject - aObjects.data()));
    } else if (unHow == 6) {
        xStatement.xHead.sVerb = xStatement.xHead.sVerb == "web" ? "server" : "web";
    } else if (unHow == 7) {
        const sim::Node& xNode = anyObject();
        const bool bDelete = xNode.type().bTable && m_xInput.below(2) == 1;
        aObjects.push_back({0, bDelete ? "delete" : "set", {xNode.path()}, {anyField(xNode)}});
    } else {
        distort(xObject);
    }
}

void Player::storeAnything()
{
    const sim::Node& xNode = anyObject();
    sim::Fields aValues = {anyField(xNode)};
    markSecrets(aValues);
    m_xGateway.database().store(xNode.path(), aValues);
}

void Player::armFault()
{
    sim::Platform& xPlatform = m_xGateway.platform();
    const std::array apxFaults = {&xPlatform.xAllocations, &xPlatform.xReads, &xPlatform.xCommands};
    sim::Fault* pxFault = m_xInput.oneOf(apxFaults);
    pxFault->failAt(m_xInput.below(256));
}

// What no orderly host sends: any operation on any objects, also under names that are not stored.
void Player::callDirectly()
{
    static constexpr std::array<uint32_t, 4> aunOps = {SL_OP_MODIFY, SL_OP_MODIFY | SL_OP_ACTIVATE, SL_OP_GET,
                                                       0};
    static constexpr std::array<uint32_t, 4> aunOrigins = {WEB, TOLVD, TR69, 0};
    static constexpr std::array<uint32_t, 5> aunOpers = {OBJ_MODIFY, OBJ_ADD, OBJ_DEL,
                                                         OBJ_MODIFY | NEED_ACTIVATE, 0};
    const uint32_t unOps = m_xInput.oneOf(aunOps);
    const uint32_t unFrom = m_xInput.oneOf(aunOrigins);
    sim::Records aObjects(m_xInput.below(4));
    for (sim::Record& xObject : aObjects) {
        const sim::Node& xNode = anyObject();
        xObject = xNode.record();
        xObject.unOper = m_xInput.oneOf(aunOpers);
        xObject.sPath = m_xInput.below(4) == 3 ? anyValue(xNode.path()) : m_xGateway.platform().nameOf(xNode);
        sim::Fields aValues = {anyField(xNode)};
        markSecrets(aValues);
        for (sim::Field& xField : xObject.aValues) {
            if (xField.sName == aValues.front().sName)
                xField.sValue = aValues.front().sValue;
        }
    }
    m_xGateway.call(unOps, unFrom, aObjects);
}

void Player::playRequest(size_t unDistortions)
{
    static const std::vector<sim::Statement> aRequests =
        sim::parseScenario(sim::readTextFile(SL_SOURCE_DIR "/tests/fuzz/requests.scenario"));
    sim::Statement xStatement = m_xInput.oneOf(aRequests);
    for (; unDistortions > 0; --unDistortions)
        distort(xStatement);
    markSecrets(xStatement.xHead.aValues);
    for (sim::Clause& xObject : xStatement.aObjects)
        markSecrets(xObject.aValues);
    sim::play(m_xGateway, xStatement);
}

void Player::step()
{
    // The kinds below these are a request with that many distortions.
    enum Kind : size_t { kStore = 6, kFault, kDirectCall, kForget, kKinds };
    switch (const size_t unKind = m_xInput.below(kKinds)) {
    case kStore:
        return storeAnything();
    case kFault:
        return armFault();
    case kDirectCall:
        return callDirectly();
    case kForget:
        return m_xGateway.database().remove(std::string(anyObject().path()));
    default:
        return playRequest(unKind);
    }
}

std::string Player::play()
{
    sim::Platform& xPlatform = m_xGateway.platform();
    xPlatform.bFinalDots = m_xInput.below(2) == 0;
    // Outcomes would not show every command: a boot gives only that of its last request.
    xPlatform.fnShell = [this](const std::string& sCommand) {
        const std::string sWrong = checkCommand(sCommand);
        m_sWrong += sWrong;
        return sWrong.empty() ? m_xGateway.machine().carryOut(sCommand) : 1;
    };
    m_xGateway.boot();
    m_xGateway.setLogSetting(kLogEverywhere);

    for (size_t unStep = 0; unStep < kMaxSteps && !m_xInput.empty() && m_sWrong.empty(); ++unStep) {
        try {
            step();
        } catch (const sim::Error&) {
            // The host refused the request, so the library never saw it.
        }
        m_sWrong += checkGateway(m_xGateway);
        m_xGateway.clearRecords();
    }
    return m_sWrong;
}

} // namespace

std::string playInput(std::span<const uint8_t> aunInput)
{
    return Player(aunInput).play();
}
