#include "machine/machine.h"

#include <fcntl.h>
#include <unistd.h>

#include "common/libuci.h"
#include "host/errors.h"

namespace sim {
namespace {

constexpr size_t kMaxLogLines = 100'000;
constexpr size_t kMaxConsoleSize = 8'000'000;

constexpr const char* kUciSaveDirectory = "/tmp/.uci";
constexpr const char* kDirectories[] = {"/etc/quagga", "/opt/korven/etc", kUciSaveDirectory};
constexpr const char* kControlFiles[] = {"/proc/tavik_cmd", "/proc/tavik_rgb_led",
                                         "/proc/sys/net/ipv4/ip_forward",
                                         "/proc/sys/net/ipv4/conf/all/arp_ignore"};
constexpr const char* kInterfaces[] = {"lo", "eth0_1", "eth0_2", "eth0_3", "eth0_4", "eth1", "ptm0"};
constexpr std::pair<const char*, const char*> kFiles[] = {
    {"/etc/config/network", ""},
    {"/etc/ppp/options", "noipdefault\nmaxfail 0\n"},
    {"/proc/modules", "br2684 7360 0 - Live 0x00000000\nmacvlan 12544 0 - Live 0x00000000\n"},
};

Machine* g_pxCurrent = nullptr;

ssize_t appendToConsole(void* pvText, const char* pcBytes, size_t unSize)
{
    auto& sText = *static_cast<std::string*>(pvText);
    if (sText.size() > kMaxConsoleSize)
        sText.erase(0, kMaxConsoleSize / 2);
    sText.append(pcBytes, unSize);
    return static_cast<ssize_t>(unSize);
}

// A write to a control file needs no line end, but the next one must not run into it.
void endLastLine(int nFd)
{
    char cLast = '\n';
    const off_t nSize = lseek(nFd, 0, SEEK_END);
    if (nSize > 0 && pread(nFd, &cLast, 1, nSize - 1) == 1 && cLast != '\n' && write(nFd, "\n", 1) != 1)
        misuse("the scratch root is full");
}

} // namespace

Machine::Machine()
{
    if (g_pxCurrent != nullptr)
        throw Error("there can be only one simulated machine at a time");
    for (const auto& [psPath, psText] : kFiles)
        xFiles.write(psPath, psText);
    for (const std::string sIfname : kInterfaces)
        xFiles.write("/sys/class/net/" + sIfname + "/mtu", sIfname == "lo" ? "65536\n" : "1500\n");
    restart();
    sRoutingTable = "Kernel IP routing table\n"
                    "Destination     Gateway         Genmask         Flags Metric Ref    Use Iface\n";

    m_pxConsole = fopencookie(&sConsole, "w", {nullptr, appendToConsole, nullptr, nullptr});
    if (m_pxConsole == nullptr)
        throw Error("cannot make the console");
    setvbuf(m_pxConsole, nullptr, _IONBF, 0);
    g_pxCurrent = this;
}

Machine::~Machine()
{
    g_pxCurrent = nullptr;
    fclose(m_pxConsole);
}

Machine& Machine::current()
{
    if (g_pxCurrent == nullptr)
        misuse("the library reached for the machine without a simulated gateway");
    return *g_pxCurrent;
}

void Machine::restart()
{
    xFiles.remove("/tmp");
    for (const char* psDirectory : kDirectories)
        xFiles.makeDirectory(psDirectory);
    resetControlFiles();
    asInterfaces = {std::begin(kInterfaces), std::end(kInterfaces)};
}

void Machine::clearRecords()
{
    aSyslog.clear();
    sConsole.clear();
    resetControlFiles();
}

void Machine::resetControlFiles() const
{
    for (const char* psFile : kControlFiles)
        xFiles.write(psFile, "");
}

int Machine::open(std::string_view sPath, int nFlags, unsigned unMode) const
{
    const bool bControlWrite = sPath.starts_with("/proc/") && (nFlags & O_ACCMODE) != O_RDONLY;
    const int nFd =
        ::open(xFiles.real(sPath).c_str(), (bControlWrite ? O_RDWR | O_APPEND : nFlags) | O_CLOEXEC, unMode);
    if (bControlWrite && nFd >= 0)
        endLastLine(nFd);
    return nFd;
}

uci_context* Machine::openUci() const
{
    uci_context* pxContext = bUciAvailable ? uci_alloc_context() : nullptr;
    if (pxContext != nullptr &&
        (uci_set_confdir(pxContext, xFiles.real("/etc/config").c_str()) != UCI_OK ||
         uci_set_savedir(pxContext, xFiles.real(kUciSaveDirectory).c_str()) != UCI_OK))
        misuse("libuci cannot be kept under the scratch root");
    return pxContext;
}

void Machine::addRoute(const std::string& sDestination, const std::string& sMask, const std::string& sIfname)
{
    const auto fnColumn = [](std::string sText) {
        return sText.append(sText.size() < 16 ? 16 - sText.size() : 1, ' ');
    };
    sRoutingTable += fnColumn(sDestination) + fnColumn("0.0.0.0") + fnColumn(sMask) +
                     "U     0      0        0 " + sIfname + '\n';
}

void Machine::addLogLine(LogLine xLine)
{
    if (aSyslog.size() == kMaxLogLines)
        aSyslog.pop_front();
    aSyslog.push_back(std::move(xLine));
}

} // namespace sim
