/*
 * Drives the DNS relay through boots, web changes and interface events on a simulated gateway,
 * then checks the dnsmasq file, the forwarding switch, the database tables and the replies.
 * Textual scripts go through run(), while event() calls dns_notify directly, so that one handler's
 * result and reply can be examined alone. Tests that follow a WAN boot first and then build on the
 * entries left by earlier events, so the order of the steps within a test matters. Several tests
 * make an allocation, a read or a file fail to see what still gets done.
 */
#include "network_dns/dns_relay.h"

#include "common/reply.h"
#include "network_dns/relay_config.h"
#include "platform/notifications.h"
#include "support/gateway_test.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kRelayFile = "/opt/korven/etc/dnsrelay.conf";
constexpr const char* kIpForward = "/proc/sys/net/ipv4/ip_forward";
// Ends in a space so that a test can append its dns1 and dns2 directly.
const std::string kUp =
    "notify 69 conn_ifname=eth1 connname=wan2 ipaddr=203.0.113.17 prefix=24 nexthop=203.0.113.1 ";
// Has no space at the end, because one test appends _6 to turn the connection name into wan2_6.
const std::string kDown = "notify 70 conn_ifname=eth1 connname=wan2";
// The address is appended directly. Settings may follow it and repeat a name given here, in which
// case the later one counts: a trailing Enable=0 adds a disabled entry.
const std::string kAddServer =
    "add Device.DNS.Relay.Forwarding Enable=1 Interface=Device.IP.Interface.2 DNSServer=";

// Reads back what the relay stored and wrote. The helpers look at the current state on every call,
// so their results must be taken again after each event.
class DnsRelayTest : public BothDotsTest {
protected:
    // "server type status" of each entry.
    std::vector<std::string> entries(const char* psTable = "Device.DNS.Relay.Forwarding")
    {
        std::vector<std::string> asEntries;
        // The paths end in a dot, so a parameter name can be appended as it is.
        for (const std::string& sEntry : db().paths(psTable))
            asEntries.push_back(value(sEntry + "DNSServer") + ' ' + value(sEntry + "Type") + ' ' +
                                value(sEntry + "Status"));
        return asEntries;
    }
    // The LAN's address is on the fifth line, after user, bogus-priv, expand-hosts and the
    // loopback's own listen-address. If the file is shorter, at() throws instead of reading past
    // the end.
    std::string listenLine() const { return gw.files().lines(kRelayFile).at(4); }

    // Each event concerns Device.IP.Interface.2 unless the payload says otherwise, and the caller
    // supplies the remaining parameters.
    sim::Outcome event(uint32_t unId, const std::string& sPayload, bool bWithRequest = true)
    {
        return gw.invoke(
            [&](xSlRequest& xRequest) {
                // The parameters travel in the event itself, so they reach dns_notify even when
                // the request pointer is null.
                return dns_notify(bWithRequest ? &xRequest : nullptr, {unId, 0, xRequest.pxParamList});
            },
            {}, sim::fields("mappingobj=Device.IP.Interface.2. " + sPayload));
    }
};
SL_BOTH_DOTS(DnsRelayTest);

TEST_P(DnsRelayTest, StartsWithAFileThatDnsmasqAccepts)
{
    gw.init();
    EXPECT_THAT(gw.files().lines(kRelayFile),
                ElementsAre("user=admin", "bogus-priv", "expand-hosts", "listen-address=127.0.0.1",
                            "listen-address=192.168.1.1", "bind-interfaces"));
    EXPECT_EQ(gw.files().linkTarget("/etc/resolv.conf"), "/tmp/resolv.conf.auto");

    // Without the real program the syntax check is skipped on a developer's machine, but under CI
    // its absence fails the test, so the check cannot silently disappear there.
    if (access("/usr/sbin/dnsmasq", X_OK) != 0) {
        ASSERT_EQ(std::getenv("CI"), nullptr) << "CI must have dnsmasq, from the package dnsmasq-base";
        GTEST_SKIP() << "dnsmasq, from the package dnsmasq-base, is not installed";
    }
    // The host's shell runs this command, so it needs the real location of the file and not the
    // simulated path.
    const std::string sCheck = "/usr/sbin/dnsmasq --test --conf-file='" + gw.files().real(kRelayFile) + "'";
    EXPECT_EQ(std::system(sCheck.c_str()), 0);
    // The counter-check: an empty listen-address must make the same command fail, otherwise its
    // success above would prove nothing about the file.
    gw.files().write(kRelayFile, "listen-address=\n");
    EXPECT_NE(std::system(sCheck.c_str()), 0) << "a broken file must be rejected";
}

TEST_P(DnsRelayTest, OnlyOneEnablesIt)
{
    db().store("Device.DNS.Relay", {{"Enable", "true"}});
    gw.init();
    run("web set Device.DNS.Relay Enable=true");
    // Neither the stored word true at start-up nor the same word from the web counts as on, so no
    // file has been written yet.
    EXPECT_FALSE(gw.files().exists(kRelayFile));
    EXPECT_EQ(run("web set Device.DNS.Relay Enable=1").nResult, 0);
    EXPECT_EQ(listenLine(), "listen-address=192.168.1.1");
}

TEST_P(DnsRelayTest, ListensOnTheLansIpv4AddressAlone)
{
    boot();
    run("notify 69 conn_ifname=br-lan connname=lan ipaddr=192.168.7.1 prefix=24");
    EXPECT_EQ(listenLine(), "listen-address=192.168.7.1");
    // An IPv6 address on the LAN must not replace the IPv4 listen-address.
    run("notify 69 conn_ifname=br-lan connname=lan_6 ip6addr=fd00::1");
    gw.takeReplyErrors();
    // The quoted value carries an escaped line break. Written out unchecked, it would add a
    // conf-dir directive of its own to the file, so the last valid address has to stay in place.
    run("notify 69 conn_ifname=br-lan connname=lan ipaddr=\"10.0.0.1\\nconf-dir=/tmp\"");
    EXPECT_EQ(listenLine(), "listen-address=192.168.7.1");
    run("web set Device.IP.Interface.1.IPv4Address.1 IPAddress=10.0.0.1");
    EXPECT_EQ(listenLine(), "listen-address=10.0.0.1");
}

TEST_P(DnsRelayTest, FollowsTheLanWithoutTheClient)
{
    // The client's switch is off here. The relay's own switch is enough for the file to follow
    // both a web change and an address event.
    run("store Device.DNS.Client Enable=0\nboot");
    run("web set Device.IP.Interface.1.IPv4Address.1 IPAddress=10.0.0.1");
    EXPECT_EQ(listenLine(), "listen-address=10.0.0.1");
    run("notify 69 conn_ifname=br-lan connname=lan ipaddr=192.168.7.1 prefix=24");
    EXPECT_EQ(listenLine(), "listen-address=192.168.7.1");
}

TEST_P(DnsRelayTest, FollowsTheLanWithoutMemoryForItsEntries)
{
    run("store Device.DNS.Relay.Forwarding.1 DNSServer=192.0.2.1\nboot");
    const sim::Outcome xUp = gw.invoke(
        [this](xSlRequest& xRequest) {
            // The list to read into, and then the entry's record.
            gw.platform().xAllocations.failAt(2);
            // Calling the handler directly, right after arming the failure, makes the second
            // allocation one of its own.
            return dns_notify(&xRequest, {NOTIFY_DEFAULT_LAN_UP, 0, xRequest.pxParamList});
        },
        {}, sim::fields("ipaddr=10.0.0.1"));
    // The log line proves that the failure did strike. The listen address does not depend on the
    // forwarding entries, so the event still succeeds and the file is still rewritten.
    EXPECT_TRUE(gw.logged("ZOBA_MALLOC failed"));
    EXPECT_EQ(xUp.nResult, 0);
    EXPECT_EQ(listenLine(), "listen-address=10.0.0.1");
}

TEST_P(DnsRelayTest, AWansServersFollowItUpDownAndAway)
{
    boot();
    run(kUp + "dns1=192.0.2.1 dns2=192.0.2.2");
    EXPECT_THAT(entries(), ElementsAre("192.0.2.1 DHCP Enabled", "192.0.2.2 DHCP Enabled"));
    EXPECT_EQ(entries("Device.DNS.Client.Server"), entries());
    EXPECT_THAT(gw.files().lines(kIpForward), ElementsAre("1"));

    // This is the loss of wan2_6, the IPv6 side of the connection, so a server learnt over IPv4
    // stays Enabled.
    run(kDown + "_6");
    EXPECT_THAT(entries(), Contains("192.0.2.1 DHCP Enabled"));
    run(kDown);
    run(kUp + "dns1='' dns2=192.0.2.2");
    EXPECT_THAT(entries(), ElementsAre("192.0.2.1 DHCP Disabled", "192.0.2.2 DHCP Enabled"));

    // Deleting the interface, unlike losing its address, removes the entries from both tables.
    run("web delete Device.IP.Interface.2");
    EXPECT_THAT(entries(), IsEmpty());
    EXPECT_THAT(entries("Device.DNS.Client.Server"), IsEmpty());
}

TEST_P(DnsRelayTest, AStaticWanGetsItsForwardingEntryOnce)
{
    boot();
    // The address type stored here ends up as the entry's Type. A static WAN gets a forwarding
    // entry but none in the client's table, and the repeated event below must find the existing
    // entry instead of adding a second.
    db().store("Device.IP.Interface.2.IPv4Address.1", {{"AddressingType", "Static"}});
    run(kUp + "dns1=192.0.2.1 dns2=''");
    run(kUp + "dns1=192.0.2.1 dns2=''");
    EXPECT_THAT(entries(), ElementsAre("192.0.2.1 Static Enabled"));
    EXPECT_THAT(entries("Device.DNS.Client.Server"), IsEmpty());
}

TEST_P(DnsRelayTest, AFailedAppendLeavesTheReplyInPlace)
{
    boot();
    run(kUp + "dns1=192.0.2.1");
    // The request starts with a reply already in its list, Status=Down for the interface, to which
    // the handler appends its own objects.
    const auto fnWanDown = [this](size_t unFailAt) {
        return gw.invoke(
            [&](xSlRequest& xRequest) {
                gw.platform().xAllocations.failAt(unFailAt);
                return dns_notify(&xRequest, {NOTIFY_WAN_DOWN, 0, xRequest.pxParamList});
            },
            sim::records("set Device.IP.Interface.2 Status=Down"),
            sim::fields("mappingobj=Device.IP.Interface.2."));
    };
    // The run without a failure shows how many allocations the handler makes. Repeating it with
    // that number makes the last of them fail, when as much as possible has already been built.
    ASSERT_EQ(fnWanDown(0).nResult, 0);
    const sim::Outcome xShort = fnWanDown(gw.platform().xAllocations.count());
    EXPECT_EQ(xShort.nResult, -246);
    // The failure is reported, yet the object that was in the list beforehand must come through
    // undamaged.
    EXPECT_EQ(xShort.replied("Device.IP.Interface.2"), sim::fields("Status=Down"));
}

TEST_P(DnsRelayTest, TheOnDemandScriptRunsOnlyWhileThereAreNoServers)
{
    constexpr const char* psScript = "sh /opt/korven/etc/tavik_ppp_ondemand.sh &";
    boot();
    // Writing the resolver file without content leaves it with no nameserver line, which is the
    // condition for starting the script.
    run("store Device.X_TAVIK_CurrentNetwork WanIpType=pppoe PppTrigger=ondemand\nwrite /tmp/resolv.conf.auto");
    EXPECT_THAT(run(kUp).asCommands, ElementsAre(psScript));
    run(kDown + "\nwrite /tmp/resolv.conf.auto 'nameserver 192.0.2.1'");
    EXPECT_THAT(run(kUp).asCommands, IsEmpty());

    run("store Device.X_TAVIK_CurrentNetwork PppTrigger=alwayson");
    // With the trigger no longer on demand, the script is stopped instead of started, and that
    // happens for the default connection alone: defconn=0 runs no command.
    EXPECT_THAT(event(NOTIFY_WAN_UP, "defconn=0").asCommands, IsEmpty());
    EXPECT_THAT(event(NOTIFY_WAN_UP, "defconn=1").asCommands,
                ElementsAre("killall tavik_ppp_ondemand.sh > /dev/null 2>&1 &"));
}

// The simulated host has only one parameter of each name. This one has a backup of each before or after it.
bool bBackupFirst = false;

// Stands in for the database read. It ignores which object was asked for and fills the list with a
// single one that holds both the plain and the backup parameters, in the order chosen by the flag.
int readNetworkWithBackup(ObjList* pxList, xDbReadStatus* /*pxStatus*/, ...)
{
    Reply xNetwork(pxList);
    const ReplyObject xObj = xNetwork.modify("Device.X_TAVIK_CurrentNetwork.");
    if (bBackupFirst)
        xObj.set("WanIpTypeBackup", "dhcp").set("PppTriggerBackup", "alwayson");
    xObj.set("WanIpType", "pppoe").set("PppTrigger", "ondemand");
    if (!bBackupFirst)
        xObj.set("WanIpTypeBackup", "dhcp").set("PppTriggerBackup", "alwayson");
    return xNetwork.result();
}

TEST_P(DnsRelayTest, TheFirstParameterOfItsNameDecidesOnDiallingOnDemand)
{
    run("boot\nwrite /tmp/resolv.conf.auto");
    xSlHostCtx xHost = *pxSlToCall;
    xHost.pfGetValueFromDb = readNetworkWithBackup;
    // The host table is reached through a global pointer. It now points at a local copy, so the
    // old pointer must be put back before this function returns, or later calls would use a dead
    // object. The loop uses EXPECT and not ASSERT so that a mismatch cannot skip that step.
    xSlHostCtx* pxSimulated = std::exchange(pxSlToCall, &xHost);
    for (const bool bFirst : {false, true}) {
        bBackupFirst = bFirst;
        // With the backup first, dhcp and alwayson are met first and the answer is -1. In the
        // other order pppoe and ondemand decide, giving 0.
        EXPECT_EQ(lan_dnsPppOnDemand(), bFirst ? -1 : 0) << "backup first: " << bFirst;
    }
    bBackupFirst = false;
    pxSlToCall = pxSimulated;
}

TEST_P(DnsRelayTest, EveryValueOfARequestIsChecked)
{
    boot();
    // Being disabled does not exempt an entry from the checks.
    const std::string sDisabled = "add Device.DNS.Client.Server Enable=0";
    // The reason quotes the offending value or its length: eth0 has four characters, hence
    // Length(4). In the last row an object without parameters stands in the middle, and the check
    // must go on to the bad address behind it.
    const struct {
        std::string sObjects;
        const char* psParam;
        const char* psReason;
    } axCases[] = {
        {kAddServer + "0.0.0.0", "DNSServer", "Invalid IP Address - 0.0.0.0"},
        {kAddServer + "::1/6x", "DNSServer", "Invalid IP Address - ::1/6x"},
        {kAddServer + "192.0.2.1 Interface=eth0", "Interface", "Invalid Length(4) of Interface Parameter"},
        {sDisabled + " DNSServer=name", "DNSServer", "Invalid IP Address - name"},
        {sDisabled + "\nadd Device.DNS.Client.Server\n" + kAddServer + "name", "DNSServer",
         "Invalid IP Address - name"},
    };
    for (const auto& xCase : axCases) {
        const sim::Outcome xChange = run("web\n" + xCase.sObjects);
        EXPECT_EQ(xChange.nResult, -217) << xCase.sObjects;
        // The refusal is dereferenced next, so the test has to stop here if there is none.
        ASSERT_TRUE(xChange.xRefusal) << xCase.sObjects;
        EXPECT_EQ(xChange.xRefusal->sParam, xCase.psParam);
        EXPECT_EQ(xChange.xRefusal->sValue, xCase.psReason);
    }

    // Found although the client, whose count is read last, has no servers.
    EXPECT_EQ(run("web " + kAddServer + "2001:db8::1/64").nResult, 0);
    // Changing an existing entry is checked in the same way as adding one.
    EXPECT_EQ(run("web set Device.DNS.Relay.Forwarding.1 DNSServer=name").nResult, -217);
}

TEST_P(DnsRelayTest, TheSeventhServerOfAnInterfaceIsRefused)
{
    boot();
    std::string sSix = "web\n";
    for (int nServer = 1; nServer <= 6; ++nServer)
        sSix += kAddServer + "192.0.2." + std::to_string(nServer) + '\n';
    // Six servers fill Interface.2, so the seventh is refused along with the whole request. The
    // count of seven further down shows that none of these first six were stored.
    const sim::Outcome xSeven = run(sSix + kAddServer + "192.0.2.7");
    EXPECT_EQ(xSeven.nResult, -217);
    EXPECT_TRUE(xSeven.xRefusal);
    // The limit applies per interface: six on Interface.2 and one on Interface.1 are accepted
    // together.
    EXPECT_EQ(run(sSix + kAddServer + "192.0.2.7 Interface=Device.IP.Interface.1").nResult, 0);
    EXPECT_EQ(entries().size(), 7U);

    run("web " + kAddServer + "192.0.2.8");
    std::string sDeleteAll = "web\n";
    for (const std::string& sEntry : db().paths("Device.DNS.Relay.Forwarding"))
        sDeleteAll += "delete " + sEntry + '\n';
    // The request holds at least seven deletions, more objects than one interface may have
    // servers.
    EXPECT_EQ(run(sDeleteAll).nResult, 0) << "deletions do not count";
}

TEST_P(DnsRelayTest, ALearntServerIsBookkeepingAndAStaticOneIsNot)
{
    boot();
    const sim::Outcome xPpp = event(NOTIFY_WAN_UP, "addrtype=PPPoE dns1=8.8.8.8 dns2=''");
    // The relay's path carries a trailing dot and the client's does not, so the two are compared
    // exactly as they appear in the reply.
    ASSERT_THAT(xPpp.aReply, ElementsAre(testing::Field(&sim::Record::sPath, "Device.DNS.Relay.Forwarding."),
                                         testing::Field(&sim::Record::sPath, "Device.DNS.Client.Server")));
    for (const sim::Record& xEntry : xPpp.aReply) {
        EXPECT_EQ(xEntry.unOper, OBJ_ADD);
        // A learnt server carries the flag 0x400, while the static one further down carries 0 and
        // goes to the relay's table alone.
        EXPECT_EQ(xEntry.unFlag, 0x400U);
        EXPECT_EQ(xEntry.unSid, sim::kServiceId);
        EXPECT_EQ(
            xEntry.aValues,
            sim::fields(
                "Enable=1 Status=Enabled Interface=Device.IP.Interface.2. Type=IPCP DNSServer=8.8.8.8"));
    }
    EXPECT_THAT(event(NOTIFY_WAN_UP, "addrtype=Static dns1=8.8.8.8").aReply,
                ElementsAre(testing::Field(&sim::Record::unFlag, 0U)));
}

TEST_P(DnsRelayTest, AnEventLeavesTheEntriesOfOtherInterfacesAlone)
{
    boot();
    // Interface.20 begins with the same characters as Interface.2 and the server address is the
    // same as the event's, so neither a prefix comparison nor the address alone may claim this
    // entry.
    run("store Device.DNS.Relay.Forwarding.1 Interface=Device.IP.Interface.20. DNSServer=192.0.2.1 "
        "Type=Static Status=Disabled");
    run(kUp + "dns1=192.0.2.1");
    EXPECT_THAT(entries(), ElementsAre("192.0.2.1 Static Disabled", "192.0.2.1 DHCP Enabled"));

    // Unlike a WAN going down, a deletion counts for either family.
    EXPECT_THAT(event(NOTIFY_WAN_DEL, "family=IPv6").aReply,
                ElementsAre(testing::Field(&sim::Record::sPath, "Device.DNS.Relay.Forwarding.2."),
                            testing::Field(&sim::Record::sPath, "Device.DNS.Client.Server.1.")));
}

TEST_P(DnsRelayTest, AnInactiveRelayIgnoresWansButStillSwitchesForwardingOn)
{
    boot();
    run(kUp + "dns1=192.0.2.1");
    // The client is read last, so its switches are the ones that count.
    for (const std::string sValues : {"Enable=true Status=Enabled", "Enable=1 Status=Error"}) {
        run("store Device.DNS.Client " + sValues);
        // Without this, the 1 that the boot and earlier events left behind could satisfy the
        // forwarding check below.
        gw.clearRecords();
        for (const uint32_t unId : {NOTIFY_WAN_UP, NOTIFY_WAN_DOWN, NOTIFY_WAN_DEL}) {
            const sim::Outcome xEvent = event(unId, "dns1=192.0.2.2");
            EXPECT_EQ(xEvent.nResult, 0);
            EXPECT_THAT(xEvent.aReply, IsEmpty()) << sValues << ' ' << unId;
        }
        EXPECT_THAT(gw.files().lines(kIpForward), ElementsAre("1")) << sValues;
    }
}

TEST_P(DnsRelayTest, WithoutARequestOnlyANewLanAddressCounts)
{
    boot();
    // With the old file gone, its absence later shows that none of the events wrote it.
    gw.files().remove(kRelayFile);
    EXPECT_EQ(event(NOTIFY_WAN_UP, "dns1=192.0.2.1", false).nResult, 0);
    EXPECT_THAT(gw.files().lines(kIpForward), IsEmpty());
    // None of these three is a new address: the first equals the old one, the second is all zeros
    // and the third is empty.
    for (const char* psNew : {"10.0.0.1", "0.0.0.0", "''"})
        event(NOTIFY_DEFAULT_LAN_MODIFY, std::string("old_ipaddr=10.0.0.1 new_ipaddr=") + psNew, false);
    EXPECT_FALSE(gw.files().exists(kRelayFile));

    event(NOTIFY_DEFAULT_LAN_MODIFY, "old_ipaddr=10.0.0.1 new_ipaddr=10.0.0.2", false);
    EXPECT_EQ(listenLine(), "listen-address=10.0.0.2");
}

TEST_P(DnsRelayTest, AFileOrDatabaseThatFailsIsReported)
{
    // A directory under the file's name makes it impossible to open for writing.
    gw.files().makeDirectory(kRelayFile);
    EXPECT_EQ(gw.invoke([](xSlRequest&) { return sl_initDNS(); }).nResult, -1);
    // The resolver link is still made although the relay file could not be written.
    EXPECT_EQ(gw.files().linkTarget("/etc/resolv.conf"), "/tmp/resolv.conf.auto");
    EXPECT_EQ(run("web set Device.DNS.Client Enable=1").nResult, -1);
    EXPECT_EQ(event(NOTIFY_DEFAULT_LAN_UP, "ipaddr=10.0.0.1").nResult, -1);

    // The first database read fails once. A web change reports that as -246, whereas an event
    // reports -1.
    gw.platform().xReads.failAt(1);
    EXPECT_EQ(run("web set Device.DNS.Client Enable=0").nResult, -246);
    gw.platform().xReads.failAt(1);
    EXPECT_EQ(event(NOTIFY_WAN_DOWN, "").nResult, -1);
    // With the switch gone from the simulated files, forwarding cannot be turned on and the event
    // has to report it.
    gw.files().remove(kIpForward);
    EXPECT_EQ(event(NOTIFY_WAN_UP, "").nResult, -1);
}

TEST_P(DnsRelayTest, ADisabledEntryIsStoredAndItsDeletionStaysOne)
{
    boot();
    const sim::Outcome xAdd = run("web " + kAddServer + "192.0.2.1 Enable=0");
    // The add arrives with Enable=0 after the Enable=1 of the constant. It is answered as a
    // modification, and the server is stored all the same.
    EXPECT_EQ(xAdd.aReply.at(0).unOper, OBJ_MODIFY);
    EXPECT_EQ(value("Device.DNS.Relay.Forwarding.1.DNSServer"), "192.0.2.1");

    // Here Enable=0 accompanies a deletion, which must not be turned into a modification as the
    // disabled add was, or the entry would survive.
    EXPECT_EQ(gw.modify(WEB, {{"Device.DNS.Relay.Forwarding.1", OBJ_DEL, {{"Enable", "0"}}}}).nResult, 0);
    EXPECT_THAT(entries(), IsEmpty());
}

} // namespace
