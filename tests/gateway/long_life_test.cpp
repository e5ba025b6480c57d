// A gateway runs for months, so nothing may grow with the number of events.
#include <malloc.h>

#include <filesystem>

#include "support/gateway_test.h"

// The address sanitizer's, when it is linked in.
extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes();

namespace {

// A lower bound: rounds are played whole, so the last one may pass it.
constexpr size_t kEvents = 10'000;

// A round leaves the gateway configured as it found it. The backup becomes IP interface 8.
constexpr const char* kRound = R"(
notify NETIFD_IPADDRESS_ADD conn_ifname=eth1 connname=wan2
    ipaddr=203.0.113.17 prefix=24 nexthop=203.0.113.1 dns1=198.51.100.53 dns2=198.51.100.54
notify IPV6_PREFIX_UPDATE conn_ifname=eth1 prefix=2001:db8:1::/56 origin=PrefixDelegation
notify IPV6_PREFIX_UPDATE conn_ifname=eth1 prefix=2001:db8:2:: origin=RouterAdvertisement
get Device.IP.Interface.2.Stats

web add Device.Routing.Router.1.IPv4Forwarding Alias=office Enable=true
    DestIPAddress=10.20.0.0 DestSubnetMask=255.255.0.0 GatewayIPAddress=192.168.1.254
web set Device.Routing.RIP Enable=true
notify UPNP_ROUTE_ADD
notify TAVIK_LED_SET event=wps_start
tick 7
notify TAVIK_LED_SET event=wps_end

web
    add Device.IP.Interface Alias=fibre Enable=true LowerLayers=Device.PPP.Interface.fibre
    add Device.PPP.Interface Alias=fibre Enable=true LowerLayers=Device.Ethernet.VLANTermination.fibre
        Username=alice Password=secret
    add Device.Ethernet.VLANTermination Alias=fibre Enable=true VLANID=100
        LowerLayers=Device.Ethernet.Link.fibre
    add Device.Ethernet.Link Alias=fibre Enable=true LowerLayers=Device.Ethernet.Interface.5.
web set Device.IP.Interface.fibre X_KORVEN_COM_DefaultGateway=true
notify NETIFD_IPADDRESS_ADD conn_ifname=pppoe-wan8 connname=wan8 ipaddr=198.51.100.7 prefix=32 dns1=192.0.2.53
notify IPV6_PREFIX_UPDATE conn_ifname=pppoe-wan8 prefix=2001:db8:3::/56 origin=PrefixDelegation
notify NETIFD_IPADDRESS_DEL conn_ifname=pppoe-wan8 connname=wan8
web
    delete Device.IP.Interface.fibre
    delete Device.PPP.Interface.fibre
    delete Device.Ethernet.VLANTermination.fibre
    delete Device.Ethernet.Link.fibre

notify TAVIK_LED_SET event=oper_start
tick 5
notify TAVIK_LED_SET event=oper_end

web
    add Device.IP.Interface Alias=backup Enable=true LowerLayers=Device.Ethernet.Link.backup
    add Device.DHCPv4.Client Alias=backup Enable=true Interface=Device.IP.Interface.backup
    add Device.Ethernet.Link Alias=backup Enable=true LowerLayers=Device.PTM.Link.1.
notify NETIFD_IPADDRESS_ADD conn_ifname=ptm0_wan8 connname=wan8 ipaddr=198.51.100.80 prefix=24
notify MWAN_INFO policy=FailOver
    conn_name=wan2 mwan_id=1 member_id=1 oper=1
    conn_name=wan8 mwan_id=1 member_id=2 oper=1
notify NETIFD_IPADDRESS_DEL conn_ifname=eth1 connname=wan2
notify MWAN_DEFWAN_CHANGE_REQ mwan_name=MWAN1 new_defwan_connname=wan8 new_defwan_status=up
notify MWAN_DEFWAN_CHANGE_REQ mwan_name=MWAN1 new_defwan_connname=wan2 new_defwan_status=up
notify MWAN_INFO policy=FailOver
    conn_name=wan2 mwan_id=1 member_id=1 oper=0
    conn_name=wan8 mwan_id=1 member_id=2 oper=0
web
    delete Device.IP.Interface.backup
    delete Device.DHCPv4.Client.backup
    delete Device.Ethernet.Link.backup

notify UPNP_ROUTE_DEL
web set Device.Routing.RIP Enable=false
web delete Device.Routing.Router.1.IPv4Forwarding.office

# The LAN moves out of the WAN's subnet, and back.
notify NETIFD_IPADDRESS_ADD conn_ifname=eth1 connname=wan2 ipaddr=192.168.1.50 prefix=24
notify NETIFD_IPADDRESS_DEL conn_ifname=eth1 connname=wan2
notify NETIFD_IPADDRESS_ADD conn_ifname=eth1 connname=wan2 ipaddr=192.168.0.50 prefix=24
notify NETIFD_IPADDRESS_DEL conn_ifname=eth1 connname=wan2
tick 5
)";

// Bytes in use, from whichever allocator is linked in. The figure has meaning only beside another
// from the same process.
size_t heapBytes()
{
    // A weak function that nothing defines has a null address, so this asks whether the
    // sanitizer's runtime is present.
    if (__sanitizer_get_current_allocated_bytes != nullptr)
        return __sanitizer_get_current_allocated_bytes();

    // malloc counts its cache of small free blocks as used, so the cache is always measured full.
    for (size_t unSize = 8; unSize <= 1032; unSize += 8) {
        // Volatile, so that the compiler cannot drop allocations whose memory is never used.
        void* volatile apvBlocks[16];
        for (auto& pvBlock : apvBlocks)
            pvBlock = malloc(unSize);
        // Freed only once all sixteen are held. Freed one by one, the same block would be handed
        // out again and the cache would not fill.
        for (void* pvBlock : apvBlocks)
            free(pvBlock);
    }
    return mallinfo2().uordblks;
}

// The listing holds a descriptor of its own while it runs and so counts itself. It does so at
// every call, and the comparison is not disturbed.
ptrdiff_t openFiles()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

// Plays kRound over and over on one gateway and gives the test the figures to compare between
// rounds.
class LongLifeTest : public GatewayTest {
protected:
    // Gives the number of events.
    size_t playRound()
    {
        size_t unEvents = 0;
        for (const sim::Statement& xStatement : m_aRound) {
            // A statement may give several outcomes, and each counts as an event.
            for (const sim::Outcome& xOutcome : sim::play(gw, xStatement)) {
                EXPECT_EQ(xOutcome.nResult, 0) << "line " << xStatement.xHead.nLine << " of the round";
                ++unEvents;
            }
        }
        EXPECT_THAT(gw.takeReplyErrors(), testing::IsEmpty());
        // What the test itself records would otherwise grow with the events and be taken for
        // growth of the heap. After a failure it is kept.
        if (!HasFailure())
            gw.clearRecords();
        return unEvents;
    }

    // Sizes, not texts, because growth is what is sought. A file that appears or vanishes shows as
    // well, since the map then has other keys.
    std::map<std::string, size_t> fileSizes() const
    {
        std::map<std::string, size_t> aSizes;
        for (const auto& [sPath, sText] : gw.files().snapshot())
            aSizes[sPath] = sText.size();
        // It counts for ever, and so gains digits.
        aSizes.erase("/opt/korven/etc/tavik_AliasCnt");
        return aSizes;
    }

private:
    // Parsed once, before the first measurement, so its memory is in both heap figures.
    const std::vector<sim::Statement> m_aRound = sim::parseScenario(kRound);
};

// The first round only settles the gateway, and the figures after it are the baseline, so what is
// made once and kept is no failure. If a round gave 70 events, 142 more would follow to reach
// 10010, and the heap might then differ by less than 16 * 142 = 2272 bytes.
TEST_F(LongLifeTest, TenThousandEventsLeaveNoMoreThanOneRound)
{
    gw.setLogSetting(sim::kLogErrors);
    gw.platform().aTraffic["eth1"] = {};
    boot();
    size_t unEvents = playRound();
    const std::string sDatabase = db().dump();
    const std::string sUci = gw.uciText();
    const auto aFileSizes = fileSizes();
    const ptrdiff_t nOpenFiles = openFiles();
    // Measured last, so that the texts and sizes kept above are already counted. Taken earlier,
    // they would look like growth at the end.
    const size_t unHeap = heapBytes();

    size_t unRounds = 0;
    for (; unEvents < kEvents && !HasFailure(); ++unRounds) {
        // The host's two ways of writing paths take turns, without dots in the even rounds and
        // with them in the odd ones. Both must lead back to the same state.
        gw.platform().bFinalDots = unRounds % 2 != 0;
        unEvents += playRound();
    }

    // The figure may waver, but by less than malloc's smallest block for each round.
    EXPECT_LT(heapBytes(), unHeap + 16 * unRounds);
    // Compared with zero, not with a baseline: between requests the library may hold none of the
    // host's blocks.
    EXPECT_EQ(gw.platform().xHeap.liveBlocks(), 0U);
    EXPECT_EQ(openFiles(), nOpenFiles);
    // Equal to the last character, so any addition to kRound must undo in the same round what it
    // configures.
    EXPECT_EQ(db().dump(), sDatabase);
    EXPECT_EQ(gw.uciText(), sUci);
    EXPECT_EQ(fileSizes(), aFileSizes);
}

} // namespace
