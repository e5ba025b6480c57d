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
    "dryrun_off|oper_start|upgrade|overheat|wifi_off|off";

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
    std::vector<sim::Outcome> step();
    std::string anyValue(const std::string& sOld);
    const sim::Node& anyObject();
    sim::Field anyField(const sim::Node& xNode);
    void distort(sim::Clause& xClause);
    void distort(sim::Statement& xStatement);

    Input m_xInput;
    sim::Gateway m_xGateway;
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
    if (xStatement.xHead.sVerb == "write")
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

std::vector<sim::Outcome> Player::step()
{
    static const std::vector<sim::Statement> aRequests =
        sim::parseScenario(sim::readTextFile(SL_SOURCE_DIR "/tests/fuzz/requests.scenario"));
    const size_t unKind = m_xInput.below(8);
    if (unKind == 6) {
        const sim::Node& xNode = anyObject();
        sim::Fields aValues = {anyField(xNode)};
        markSecrets(aValues);
        m_xGateway.database().store(xNode.path(), aValues);
        return {};
    }
    if (unKind == 7) {
        sim::Platform& xPlatform = m_xGateway.platform();
        const std::array apxFaults = {&xPlatform.xAllocations, &xPlatform.xReads, &xPlatform.xCommands};
        sim::Fault* pxFault = m_xInput.oneOf(apxFaults);
        pxFault->failAt(m_xInput.below(256));
        return {};
    }

    sim::Statement xStatement = m_xInput.oneOf(aRequests);
    for (size_t unLeft = unKind; unLeft > 0; --unLeft)
        distort(xStatement);
    markSecrets(xStatement.xHead.aValues);
    for (sim::Clause& xObject : xStatement.aObjects)
        markSecrets(xObject.aValues);
    return sim::play(m_xGateway, xStatement);
}

std::string Player::play()
{
    m_xGateway.platform().bFinalDots = m_xInput.below(2) == 0;
    m_xGateway.boot();
    m_xGateway.setLogSetting(kLogEverywhere);

    for (size_t unStep = 0; unStep < kMaxSteps && !m_xInput.empty(); ++unStep) {
        std::string sWrong;
        try {
            for (const sim::Outcome& xOutcome : step())
                sWrong += checkCommands(xOutcome);
        } catch (const sim::Error&) {
            // The host refused the request, so the library never saw it.
        }
        sWrong += checkGateway(m_xGateway);
        if (!sWrong.empty())
            return sWrong;
        m_xGateway.clearRecords();
    }
    return {};
}

} // namespace

std::string playInput(std::span<const uint8_t> aunInput)
{
    return Player(aunInput).play();
}
