#include "common/uci_section.h"

#include <errno.h>

#include "common/address.h"
#include "common/files.h"
#include "common/os.h"
#include "common/results.h"
#include "platform/druma.h"

namespace {

// Only ever compared with its own earlier value, so it may wrap and is never reset.
unsigned g_unFailures = 0;

// What libucihelper_UCIGet answers when it could read the package and found nothing to give.
constexpr int kNothingThere = -1;

constexpr const char* kPackageFile = "/etc/config/network";

uint64_t hashOf(Str sLine)
{
    uint64_t unHash = 0xcbf29ce484222325U;
    for (const char* pcAt = sLine.c_str(); *pcAt != '\0'; ++pcAt)
        unHash = (unHash ^ static_cast<unsigned char>(*pcAt)) * 0x100000001b3U;
    return unHash;
}

// The sum of its lines' hashes, as the committed package file has them; 0 for a section that is not there.
std::optional<uint64_t> digestOf(Str sName)
{
    LineReader xFile = LineReader::ofFile(kPackageFile);
    if (!xFile)
        return errno == ENOENT ? std::optional<uint64_t>(0) : std::nullopt;
    const Path sHeaderEnd = Path::format(" '%s'", sName.c_str());
    uint64_t unDigest = 0;
    bool bInside = false;
    for (UciExpression sLine; xFile.next(sLine);) {
        if (sLine.size() == UciExpression::kMaxLength)
            return std::nullopt;
        if (sLine.startsWith("config "))
            bInside = Str(sLine).endsWith(sHeaderEnd);
        if (bInside && !sLine.empty())
            unDigest += hashOf(sLine);
    }
    return unDigest;
}

} // namespace

UciWatch::UciWatch() : m_unFailuresBefore(g_unFailures) {}

bool UciWatch::failed() const
{
    return g_unFailures != m_unFailuresBefore;
}

SectionPrint::SectionPrint(Str sName) : m_sName(sName), m_unDigest(digestOf(sName)) {}

bool SectionPrint::changed() const
{
    return !m_unDigest || digestOf(m_sName) != m_unDigest;
}

bool isSectionName(Str sName)
{
    return !sName.empty() && isAlnumOr(sName, "_");
}

bool isSet(Str sValue)
{
    return !sValue.empty() && sValue.c_str()[0] != ' ';
}

UciSection::UciSection(Str sName, Caller xCaller)
    : m_sName(sName), m_bValid(isSectionName(sName)), m_xCaller(xCaller)
{
    if (!m_bValid)
        SL_LOG_FOR(m_xCaller, ERROR, "Invalid UCI section name [%s]\n", m_sName.c_str());
}

UciExpression UciSection::path(Str sOption) const
{
    UciExpression sPath = "network.";
    sPath.append(m_sName);
    if (!sOption.empty()) {
        sPath.append(".");
        sPath.append(sOption);
    }
    return sPath;
}

bool UciSection::exists() const
{
    return !get({}).empty();
}

Value UciSection::get(Str sOption) const
{
    Value sValue;
    if (m_bValid) {
        const UciExpression sPath = path(sOption);
        SL_LOG_FOR(m_xCaller, DEBUG, "CMD: uci get %s\n", sPath.c_str());
        if (const int nRet = libucihelper_UCIGet(sPath, MAX_VALUE_SIZE, sValue.data());
            nRet != 0 && nRet != kNothingThere)
            ++g_unFailures;
    }
    return sValue;
}

void UciSection::assign(Str sOption, Str sValue, bool bSecret) const
{
    if (!m_bValid)
        return;
    UciExpression sExpression = path(sOption);
    sExpression.append("=");
    SL_LOG_FOR(m_xCaller, DEBUG, "CMD: uci set %s%s\n", sExpression.c_str(), bSecret ? "" : sValue.c_str());
    sExpression.append(sValue);
    if (libucihelper_UCISet(sExpression) == 0)
        return;
    if (sOption.empty())
        ++g_unFailures;
    else
        failUnlessAbsent();
}

void UciSection::failUnlessAbsent() const
{
    Value sType;
    if (libucihelper_UCIGet(path(), MAX_VALUE_SIZE, sType.data()) != kNothingThere)
        ++g_unFailures;
}

bool UciSection::accepts(Str sOption, Str sValue, size_t unLimit) const
{
    if (!m_bValid || !isSet(sValue))
        return false;
    if (sValue.size() >= unLimit || hasLineBreak(sValue)) {
        printPlain("Improper value of \"%s\"\n", sOption.c_str());
        return false;
    }
    return true;
}

void UciSection::create(Str sType) const
{
    assign({}, sType, false);
}

void UciSection::set(Str sOption, Str sValue, size_t unLimit) const
{
    if (accepts(sOption, sValue, unLimit))
        assign(sOption, sValue, false);
}

void UciSection::setSecret(Str sOption, Str sValue) const
{
    if (accepts(sOption, sValue, MAX_VALUE_SIZE))
        assign(sOption, sValue, true);
}

void UciSection::setSteering() const
{
    if (xCpuConf.bEnable != 0) {
        set("rps", xCpuConf.sRps, sizeof xCpuConf.sRps);
        set("xps", xCpuConf.sXps, sizeof xCpuConf.sXps);
    }
}

bool UciSection::setNextMacaddr(Str sKey) const
{
    const auto sMacaddr = nextMacaddr(sKey);
    set("macaddr", sMacaddr.value_or(""));
    return sMacaddr.has_value();
}

void UciSection::addAddress(Str sOption, Str sAddress) const
{
    if (!m_bValid || !isBareAddress(sAddress))
        return;
    const auto sCommand =
        UciExpression::format("uci add_list %s=%s", path(sOption).c_str(), sAddress.c_str());
    SL_LOG_FOR(m_xCaller, DEBUG, "CMD: %s\n", sCommand.c_str());
    if (!os::runShell(sCommand))
        failUnlessAbsent();
}

void UciSection::remove() const
{
    if (m_bValid) {
        const UciExpression sPath = path();
        SL_LOG_FOR(m_xCaller, DEBUG, "CMD: uci delete %s\n", sPath.c_str());
        if (libucihelper_UCIDelete(sPath) != 0)
            failUnlessAbsent();
    }
}

int UciSection::commit() const
{
    const int nRet = commitSections(m_xCaller);
    if (!m_bValid)
        return kErrBadUciArgument;
    return nRet != 0 ? nRet : m_xWatch.result();
}

int commitSections(Caller xCaller)
{
    SL_LOG_FOR(xCaller, DEBUG, "CMD: uci commit\n");
    const int nRet = libucihelper_UCICommit();
    if (nRet != 0)
        ++g_unFailures;
    return nRet;
}

int deleteSection(Str sName, Caller xCaller)
{
    const UciSection xSection(sName, xCaller);
    xSection.remove();
    return xSection.commit();
}

int addHardwareSection(Str sIfname, Caller xCaller)
{
    const UciSection xSection(Path::format("iface_%s", sIfname.c_str()), xCaller);
    xSection.create("interface");
    xSection.set("ifname", sIfname);
    if (!xSection.setNextMacaddr(sIfname))
        logNoMacaddr(sIfname, xCaller);
    xSection.setSteering();
    return xSection.commit();
}

int deleteHardwareSection(Str sIfname, Caller xCaller)
{
    return deleteSection(Path::format("iface_%s", sIfname.c_str()), xCaller);
}

int commitOption(Str sSection, Str sOption, Str sValue, Caller xCaller)
{
    const UciSection xSection(sSection, xCaller);
    xSection.set(sOption, sValue);
    return xSection.commit();
}

std::optional<Value> nextMacaddr(Str sKey)
{
    char sMacaddr[DRUMA_MACADDR_SIZE] = "";
    if (druma_getNextMacaddr(sKey.c_str(), sMacaddr) != 0)
        return std::nullopt;
    return sMacaddr;
}

void logNoMacaddr(Str sIfname, Caller xCaller)
{
    SL_LOG_FOR(xCaller, ERROR, "Fetching Next MacAddress Failed !!!! will use random Macaddress for %s",
               sIfname.c_str());
}
