#include "extensions/rip_config.h"

#include <initializer_list>

#include "common/data_model.h"
#include "common/files.h"
#include "common/log.h"

namespace {

// A file of lines that are cut to 127 characters. A line that fails does not stop the next.
class QuaggaFile {
public:
    explicit QuaggaFile(const char* psPath, mode_t unMode = 0666)
        : m_psPath(psPath), m_xFile(psPath, O_TRUNC, unMode)
    {
    }

    void line(Str sText, Str sValue = {})
    {
        Value sLine = sText;
        sLine.append(sValue);
        if (!m_xFile.writeLine(sLine)) {
            SL_LOG(ERROR, "Unable to write to %s\n", m_psPath);
            m_bFailed = true;
        }
    }

    void heading(Str sDaemon, Str sTime)
    {
        line("!");
        line(Value::format("! %s configuration saved from Network Service Library in KESTRO",
                           sDaemon.c_str()));
        line("! ", sTime);
        line("!");
    }

    bool written() const { return !m_bFailed; }

private:
    const char* m_psPath;
    OutputFile m_xFile;
    bool m_bFailed = false;
};

Value timeText(Caller xCaller = {})
{
    Value sTime;
    const time_t nNow = os::now();
    tm xLocal;
    if (localtime_r(&nNow, &xLocal) == nullptr ||
        strftime(sTime.data(), MAX_VALUE_SIZE, "%Y-%m-%dT%H:%M:%SZ", &xLocal) == 0) {
        SL_LOG_FOR(xCaller, ERROR, "strftime error \n");
        return {};
    }
    if (sTime.startsWith("1970-01-01"))
        sTime.append(" : The system current time is NOT synchronized yet.");
    return sTime;
}

// Empty for a mask that does not end with an octet.
Str prefixLengthOf(Str sNetmask)
{
    static constexpr struct {
        char sNetmask[16];
        char sLength[3];
    } kMasks[] = {
        {"255.0.0.0", "8"}, {"255.255.0.0", "16"}, {"255.255.255.0", "24"}, {"255.255.255.255", "32"}};
    for (const auto& xMask : kMasks) {
        if (sNetmask == xMask.sNetmask)
            return xMask.sLength;
    }
    return {};
}

void writeLanRoutes(QuaggaFile& xFile)
{
    enum Column { kDestination = 0, kNetmask = 2, kInterface = 7 };
    constexpr int kHeaderLines = 2;

    LineReader xTable = LineReader::ofCommand("route -n");
    if (!xTable)
        SL_LOG(CRITICAL, "popen is failed to get routing table.\n");
    Value sLine;
    for (int nLine = 0; nLine < kHeaderLines; ++nLine)
        xTable.next(sLine);

    while (xTable.next(sLine)) {
        const Tokens xFields(sLine, " ");
        const Value sDestination = xFields[kDestination];
        const Value sNetmask = xFields[kNetmask];
        const Value sIfname = xFields[kInterface];
        SL_LOG(DEBUG, "GET from Routing table > dest : %s , netmask : %s , ifname : %s\n",
               sDestination.c_str(), sNetmask.c_str(), sIfname.c_str());
        if (sDestination == "239.0.0.0" || sIfname != kLanIfname)
            continue;
        if (const Str sLength = prefixLengthOf(sNetmask); sLength.empty())
            SL_LOG(ERROR, "invalid netmask, skip.\n");
        else
            xFile.line(Value::format(" route %s/%s", sDestination.c_str(), sLength.c_str()));
    }
}

bool writeRipdConf(const RipCfg& xRipCfg, Str sTime)
{
    const bool bAuth = xRipCfg.sAuthEnable == "1";
    // It holds the key.
    QuaggaFile xFile("/etc/quagga/ripd.conf", 0600);
    xFile.heading("RIP", sTime);
    xFile.line("router rip");
    xFile.line(" version ", xRipCfg.sVersion);
    xFile.line(" network ", xRipCfg.sLANIfname);
    xFile.line(" network ", xRipCfg.sWANIfname);
    writeLanRoutes(xFile);
    if (xRipCfg.sNeighbor.size() >= 4 && !xRipCfg.sNeighbor.startsWith("0.0.0.0"))
        xFile.line(" neighbor ", xRipCfg.sNeighbor);

    for (Str sIfname : {Str(xRipCfg.sLANIfname), Str(xRipCfg.sWANIfname)}) {
        xFile.line("!");
        xFile.line("interface ", sIfname);
        xFile.line(" ip rip receive version ", xRipCfg.sRecvVersion);
        xFile.line(" ip rip send version ", xRipCfg.sSendVersion);
        if (bAuth) {
            xFile.line(" ip rip authentication key-chain dini");
            xFile.line(" ip rip authentication mode md5");
        }
    }
    if (bAuth) {
        xFile.line("!");
        xFile.line("key chain dini");
        xFile.line(" key ", xRipCfg.sKeyId);
        xFile.line("  key-string ", xRipCfg.sKeyString);
    }
    xFile.line("!");
    return xFile.written();
}

bool writeZebraConf(const RipCfg& xRipCfg, Str sTime)
{
    QuaggaFile xFile("/etc/quagga/zebra.conf");
    xFile.heading("Zebra", sTime);
    xFile.line("interface lo");
    xFile.line("!");
    for (Str sIfname : {xRipCfg.sLANIfname.c_str(), "eth0_1", "eth0_2", "eth0_3", "eth0_4", "eth1",
                        xRipCfg.sWANIfname.c_str()}) {
        xFile.line("interface ", sIfname);
        xFile.line(" ipv6 nd suppress-ra");
        xFile.line("!");
    }
    return xFile.written();
}

bool writeReportingInterval(const RipCfg& xRipCfg)
{
    QuaggaFile xFile("/etc/quagga/ripd.reportinginterval");
    xFile.line(xRipCfg.sReportInterval);
    return xFile.written();
}

} // namespace

int tavik_RIP_setConfigFile(const RipCfg& xRipCfg)
{
    SL_LOG(DEBUG, "START_FUNCTION\n");
    for (const Value* psValue : {&xRipCfg.sReportInterval, &xRipCfg.sNeighbor, &xRipCfg.sKeyId,
                                 &xRipCfg.sKeyString, &xRipCfg.sWANIfname, &xRipCfg.sLANIfname}) {
        if (hasLineBreak(*psValue)) {
            SL_LOG(ERROR, "A RIP setting holds a line break\n");
            return -1;
        }
    }
    const Value sTime = timeText();
    const bool bRipd = writeRipdConf(xRipCfg, sTime);
    const bool bZebra = writeZebraConf(xRipCfg, sTime);
    const bool bInterval = writeReportingInterval(xRipCfg);
    return bRipd && bZebra && bInterval ? 0 : -1;
}
