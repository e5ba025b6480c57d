#include "fuzz/oracle.h"

#include <algorithm>

#include "host/words.h"

namespace {

// The commands in which nothing varies but numbers, which stand as "#".
constexpr std::string_view kFixedCommands[] = {
    "insmod /lib/modules/*/macvlan.ko",
    R"(ps | grep "br#ctld" | grep -v "grep" > /dev/null #>&# || /usr/sbin/br#ctld &)",
    "echo # > /proc/sys/net/ipv#/conf/all/arp_ignore &",
    "echo clear_ipv# > /proc/tavik_cmd &",
    "procd start netifd",
    "ubus call network reload",
    "ln -sf /tmp/resolv.conf.auto /etc/resolv.conf",
    "route -n",
    "/etc/init.d/quagga stop",
    "/etc/init.d/quagga start",
    "/usr/sbin/br#ctl -k #",
    "vconfig set_egress_map eth#.# # # &",
    "cp /etc/ppp/options /etc/ppp/org_options",
    "cp /etc/ppp/org_options /etc/ppp/options",
    "rm -rf /etc/ppp/org_options",
    "sh /opt/korven/etc/tavik_ppp_ondemand.sh &",
    "killall tavik_ppp_ondemand.sh > /dev/null #>&# &",
    "/usr/sbin/tavik_cmd.sh lan_link_downup &",
    "/opt/korven/etc/tavik_led_config.sh dryrun_off",
    "/opt/korven/etc/tavik_led_notify_event.sh dryrun_off # &",
    "/opt/korven/etc/tavik_led_notify_event.sh wps_end # &",
    "echo br # > /proc/tavik_rgb_led",
    "echo # # > /tmp/TavikLedTimeCnt",
    "echo -# # > /tmp/TavikLedTimeCnt",
    "echo # -# > /tmp/TavikLedTimeCnt",
    "echo -# -# > /tmp/TavikLedTimeCnt",
};

std::string withoutNumbers(std::string_view sText)
{
    std::string sForm;
    for (const char cNext : sText) {
        const bool bDigit = cNext >= '0' && cNext <= '9';
        // A real "#" must not pass for a number.
        if (cNext == '#')
            sForm += '?';
        else if (!bDigit || !sForm.ends_with('#'))
            sForm += bDigit ? '#' : cNext;
    }
    return sForm;
}

bool isPlain(std::string_view sText, std::string_view sPunctuation)
{
    return !sText.empty() && std::all_of(sText.begin(), sText.end(), [sPunctuation](char cNext) {
        return std::isalnum(static_cast<unsigned char>(cNext)) != 0 ||
               sPunctuation.find(cNext) != sPunctuation.npos;
    });
}

// Quoted stretches, with nothing but escaped quotes between them.
bool isQuotedWord(std::string_view sWord)
{
    while (sWord.starts_with('\'')) {
        const size_t unEnd = sWord.find('\'', 1);
        if (unEnd == sWord.npos)
            return false;
        sWord.remove_prefix(unEnd + 1);
        if (sWord.empty())
            return true;
        if (sWord.starts_with("\\'"))
            sWord.remove_prefix(2);
    }
    return false;
}

bool isAtmCreation(std::string_view sCommand)
{
    const size_t unQos = sCommand.find(" -q ");
    const size_t unCircuit = sCommand.rfind(" -a ");
    if (unQos == sCommand.npos || unCircuit == sCommand.npos || unCircuit < unQos + 4)
        return false;
    const std::string_view sQos = sCommand.substr(unQos + 4, unCircuit - unQos - 4);
    return withoutNumbers(sCommand.substr(0, unQos)) == "/usr/sbin/br#ctl -b -p # -c # -e #" &&
           withoutNumbers(sCommand.substr(unCircuit)) == " -a #.# -s #" &&
           (isPlain(sQos, "_,:=+-") || isQuotedWord(sQos));
}

bool isSafe(std::string_view sCommand)
{
    if (const std::string_view sTool = "uci add_list network."; sCommand.starts_with(sTool))
        return isPlain(sCommand.substr(sTool.size()), "_.=:");
    if (const std::string_view sTool = "/sbin/ifup "; sCommand.starts_with(sTool))
        return isPlain(sCommand.substr(sTool.size()), "_");
    return std::ranges::count(kFixedCommands, withoutNumbers(sCommand)) != 0 || isAtmCreation(sCommand);
}

bool isRelayLine(const std::string& sLine)
{
    return sLine == "user=admin" || sLine == "bogus-priv" || sLine == "expand-hosts" ||
           sLine == "bind-interfaces" || withoutNumbers(sLine) == "listen-address=#.#.#.#";
}

bool isPppdLine(const std::string& sLine)
{
    return sLine.empty() || sLine == "noipdefault" || sLine == "maxfail 0" ||
           withoutNumbers(sLine) == "#.#.#.#:";
}

bool isTableLine(const std::string& sLine)
{
    const std::vector<std::string_view> asWords = sim::split(sLine, ' ');
    return sLine == "clear_ipv4" ||
           (asWords.size() == 3 && asWords[0] == "set_ipv4" && withoutNumbers(asWords[2]) == "#.#.#.#");
}

bool isQuaggaLine(const std::string& sLine)
{
    constexpr std::string_view asStarts[] = {"!",         "router rip", " version ",  " network ",
                                             " route ",   " neighbor ", "interface ", " ip rip ",
                                             " ipv6 nd ", "key chain ", " key ",      "  key-string "};
    return std::ranges::any_of(asStarts, [&](std::string_view sStart) { return sLine.starts_with(sStart); });
}

bool isLedLine(const std::string& sLine)
{
    return withoutNumbers(sLine) == "br #";
}

bool isOne(const std::string& sLine)
{
    return sLine == "1";
}

constexpr std::pair<const char*, bool (*)(const std::string&)> kLineFiles[] = {
    {"/opt/korven/etc/dnsrelay.conf", isRelayLine},
    {"/etc/ppp/options", isPppdLine},
    {"/proc/tavik_cmd", isTableLine},
    {"/proc/tavik_rgb_led", isLedLine},
    {"/proc/sys/net/ipv4/ip_forward", isOne},
    {"/proc/sys/net/ipv4/conf/all/arp_ignore", isOne},
    {"/etc/quagga/ripd.conf", isQuaggaLine},
    {"/etc/quagga/zebra.conf", isQuaggaLine},
};

} // namespace

std::string checkCommand(const std::string& sCommand)
{
    return isSafe(sCommand) ? "" : "unsafe command: " + sCommand;
}

std::string checkGateway(sim::Gateway& xGateway)
{
    if (xGateway.platform().xHeap.liveBlocks() != 0)
        return "a list leaked";
    if (xGateway.logged({&kSecretMark, 1}))
        return "a secret was logged";
    for (const auto& [psPath, pfIsSound] : kLineFiles) {
        for (const std::string& sLine : xGateway.files().lines(psPath)) {
            if (!pfIsSound(sLine) || sLine.find('\r') != sLine.npos)
                return std::string("foreign line in ") + psPath + ": " + sLine;
        }
    }
    if (xGateway.files().lines("/etc/quagga/ripd.reportinginterval").size() > 1)
        return "a second line in the reporting interval's file";
    return {};
}
