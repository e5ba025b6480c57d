#include "connection/atm.h"

#include "common/commands.h"
#include "common/database.h"
#include "common/os.h"
#include "common/path.h"
#include "common/uci_section.h"
#include "connection/acceleration.h"
#include "connection/iface_cfg.h"

namespace {

constexpr const char* kAtmLinks = "Device.ATM.Link.";
constexpr int kHighestRate = 4095;
constexpr size_t kLongestCommand = 511;

// The arguments of br2684ctl.
struct AtmCircuit {
    unsigned unBr2684Mode = 0;
    uint16_t unNasId = 0;
    unsigned unEncaps = 0;
    unsigned unVPI = 0;
    unsigned unVCI = 0;
    Value sQos;
    unsigned unSendBufSize = 65536;
};

constexpr struct {
    ParamId xId;
    const char* psKey;
    const char* psEnd;
} kRates[] = {
    {dm::AtmQos::PeakCellRate, "max_pcr=", ","},
    {dm::AtmQos::SustainableCellRate, "scr=", ","},
    {dm::AtmQos::MaximumBurstSize, "mbs=", ""},
};

Value nasIfname(uint16_t unNasId)
{
    return Value::format("nas%u", unNasId);
}

bool takeAddress(Object xLink, AtmCircuit& xCircuit, Caller xCaller = {})
{
    const AtmAddress xAddress(xLink[dm::AtmLink::DestinationAddress]);
    if (!xAddress.isVpiInRange()) {
        SL_LOG_FOR(xCaller, DEBUG, "Improper Value of VPI:%d [Valid:%d-%d]", xAddress.nVpi, 0,
                   AtmAddress::kMaxVpi);
        return false;
    }
    if (!xAddress.isComplete(xCaller))
        return false;
    if (!xAddress.isVciInRange()) {
        SL_LOG_FOR(xCaller, DEBUG, "Improper Value of VCI:%d [Valid:%d-%d]", xAddress.nVci, 1,
                   AtmAddress::kMaxVci);
        return false;
    }
    xCircuit.unVPI = static_cast<unsigned>(xAddress.nVpi);
    xCircuit.unVCI = static_cast<unsigned>(xAddress.nVci);
    return true;
}

uint16_t nasIdOf(Object xLink, Caller xCaller = {})
{
    const Path sObjName = xLink.path();
    SL_LOG_FOR(xCaller, DEBUG, "ATM Object Name:%s", sObjName.c_str());
    if (!isAtOrBelow(sObjName, kAtmLinks)) {
        SL_LOG_FOR(xCaller, ERROR, "Improper value of ATM Link Name: %s", sObjName.c_str());
        return 0;
    }
    const Value sInstance = instanceOf(sObjName, kAtmLinks);
    if (sInstance.empty())
        SL_LOG_FOR(xCaller, ERROR, "Error in getting ATM Link index");
    else
        SL_LOG_FOR(xCaller, DEBUG, "psTok:%s", sInstance.c_str());
    const auto unNasId = static_cast<uint16_t>(static_cast<unsigned>(toInt(sInstance)) - 1);
    SL_LOG_FOR(xCaller, DEBUG, "Nas Id:%u", unNasId);
    return unNasId;
}

bool takeEncapsulation(Object xLink, AtmCircuit& xCircuit, Caller xCaller = {})
{
    const Str sEncapsulation = xLink[dm::AtmLink::Encapsulation];
    if (sEncapsulation != "LLC" && sEncapsulation != "VCMUX") {
        SL_LOG_FOR(xCaller, ERROR, "Improper value of encapsulation [%s]", sEncapsulation.c_str());
        return false;
    }
    xCircuit.unEncaps = sEncapsulation == "LLC" ? 0 : 1;
    return true;
}

bool takeQos(Object xLink, Object xQos, Value& sQos, Caller xCaller = {})
{
    const Str sAal = xLink[dm::AtmLink::AAL];
    const bool bAal5 = sAal.empty() || sAal == "AAL5";
    if (!bAal5 && sAal != "AAL1" && sAal != "AAL2" && sAal != "AAL3" && sAal != "AAL4") {
        SL_LOG_FOR(xCaller, ERROR, "Improper Value of ATM Link AAL:%s", sAal.c_str());
        return false;
    }
    const Str sClass = xQos[dm::AtmQos::QoSClass];
    sQos = Value::format("%s,%s", sClass.empty() ? "UBR" : sClass.c_str(), bAal5 ? "aal5:" : "aal0:");

    for (const auto& xRate : kRates) {
        const Str sRate = xQos[xRate.xId];
        const int nRate = toInt(sRate);
        if (nRate < 0 || nRate > kHighestRate) {
            SL_LOG_FOR(xCaller, ERROR, "Value of ATM QoS %s (%d) is out of Limit [1-%d]", xRate.xId.psName,
                       nRate, kHighestRate);
            return false;
        }
        if (nRate != 0)
            sQos.append(Value::format("%s%s%s", xRate.psKey, sRate.c_str(), xRate.psEnd));
    }
    SL_LOG_FOR(xCaller, DEBUG, "ATM QoS:|%s|", sQos.c_str());
    return true;
}

int sl_createATMInterfaces(const AtmCircuit& xCircuit)
{
    SL_LOG(DEBUG, "unBr2684Mode:%u unNasId:%u unEncaps:%u unVPI:%u unVCI:%u unSendBufSize:%u",
           xCircuit.unBr2684Mode, xCircuit.unNasId, xCircuit.unEncaps, xCircuit.unVPI, xCircuit.unVCI,
           xCircuit.unSendBufSize);
    const Value sIfname = nasIfname(xCircuit.unNasId);
    if (os::hasInterface(sIfname)) {
        SL_LOG(DEBUG, "Interface %s is already exists, skipping br2684ctl command execution",
               sIfname.c_str());
        return 0;
    }

    const auto sCommand = Text<2 * kLongestCommand>::format(
        "/usr/sbin/br2684ctl -b -p %u -c %u -e %u -q %s -a %u.%u -s %u", xCircuit.unBr2684Mode,
        xCircuit.unNasId, xCircuit.unEncaps, shellWord(xCircuit.sQos).c_str(), xCircuit.unVPI, xCircuit.unVCI,
        xCircuit.unSendBufSize);
    // Cutting it could end the command inside the quotes.
    if (sCommand.size() > kLongestCommand) {
        SL_LOG(ERROR, "Improper value of ATM QoS [%s]", xCircuit.sQos.c_str());
        return -1;
    }
    SL_LOG(DEBUG, "br2684ctl COMMAND: |%s|", sCommand.c_str());
    const int nRet = runCommand(sCommand);
    return addHardwareSection(sIfname) == 0 ? nRet : -1;
}

} // namespace

int sl_verifyCreateATMIface(Objects xList, int nInstance, Value& sBaseIface, int nNasId, AtmAction eAction)
{
    const Object xLink = xList.all(Oid::AtmLink).nth(nInstance);
    const Str sLinkType = xLink[dm::AtmLink::LinkType];
    if (sLinkType == "PPPoA") {
        SL_LOG(DEBUG, "Link Type PPPoA: No need to create nasx interface");
        return 0;
    }
    if (sLinkType != "EoA" && sLinkType != "IPoA") {
        SL_LOG(CRITICAL, "ATM Link Type = %s ... Ignoring ...", sLinkType.c_str());
        return 0;
    }
    AtmCircuit xCircuit;
    xCircuit.unBr2684Mode = sLinkType == "EoA" ? 1 : 0;
    SL_LOG(DEBUG, "LINKTYPE_%s", sLinkType == "EoA" ? "EOA" : "IPOA");

    if (!takeAddress(xLink, xCircuit))
        return -1;
    xCircuit.unNasId = nNasId == kNasIdFromName ? nasIdOf(xLink) : static_cast<uint16_t>(nNasId);
    if (!takeEncapsulation(xLink, xCircuit) ||
        !takeQos(xLink, xList.all(Oid::AtmQos).nth(nInstance), xCircuit.sQos))
        return -1;

    if (eAction == AtmAction::Remove)
        return sl_removeATMInterfaces(xCircuit.unNasId);
    if (eAction == AtmAction::Create && sl_createATMInterfaces(xCircuit) != 0)
        return -1;
    sBaseIface = nasIfname(xCircuit.unNasId);
    return 0;
}

int sl_removeATMInterfaces(uint16_t unNasId)
{
    const Value sCommand = Value::format("/usr/sbin/br2684ctl -k %u", unNasId);
    SL_LOG(DEBUG, "### COMMAND: |%s|", sCommand.c_str());
    const int nRet = runCommand(sCommand);

    const Value sIfname = nasIfname(unNasId);
    if (deleteHardwareSection(sIfname) != 0)
        return -1;
    sl_reloadNetwork();
    sl_sendZRTNotification(sIfname, {}, true, OBJ_DEL);
    return nRet;
}

int sl_initATMInterfaces(bool bRemove)
{
    const DbList xAtm = readSubtree("Device.ATM.");
    if (!xAtm)
        return -1;
    const int nCount = xAtm.number(dm::Atm::LinkNumberOfEntries);
    if (!isUsableCount(nCount)) {
        SL_LOG(ERROR, "Improper value of ATM LinkNumberOfEntries [%d]", nCount);
        return -1;
    }
    for (int nInstance = 1; nInstance <= nCount; ++nInstance) {
        SL_LOG(DEBUG, "ATM Instance:%d", nInstance);
        Value sBaseIface;
        sl_verifyCreateATMIface(xAtm, nInstance, sBaseIface, kNasIdFromName,
                                bRemove ? AtmAction::Remove : AtmAction::Create);
    }
    return 0;
}
