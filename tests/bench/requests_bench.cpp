// What start-up, a WAN add and an address event cost on gateways with 2, 8 and 32 WAN connections.
// Time is that inside the library's entry, the notifications that it sends to itself included. The CPU column
// also holds the simulator's work around it.
#include <benchmark/benchmark.h>

#include <iostream>

#include "host/errors.h"
#include "meter.h"
#include "scenario/scenario.h"

namespace {

using std::to_string;

// A figure from a request that did not do its work would mislead.
void require(bool bHolds, const std::string& sWhat)
{
    if (!bHolds)
        throw sim::Error("not as it should be: " + sWhat);
}

// The factory's WAN and further DHCP connections, each on its own VLAN, and each with a lease.
class BusyGateway : public sim::Gateway {
public:
    explicit BusyGateway(size_t unConnections)
    {
        setEntry(bench::meteredEntry);
        boot();
        for (size_t unNumber = 1; unNumber < unConnections; ++unNumber)
            addWan(unNumber);
        requireConfigured(unConnections);
        for (size_t unNumber = 0; unNumber < unConnections; ++unNumber)
            lease(unNumber, 2);
    }

    void addWan(size_t unNumber)
    {
        const std::string sAlias = "wan" + to_string(unNumber);
        request("add Device.IP.Interface Alias=" + sAlias +
                " Enable=true LowerLayers=Device.Ethernet.VLANTermination." + sAlias +
                "\nadd Device.DHCPv4.Client Enable=true Interface=Device.IP.Interface." + sAlias +
                "\nadd Device.Ethernet.VLANTermination Alias=" + sAlias +
                " Enable=true VLANID=" + to_string(100 + unNumber) + " LowerLayers=Device.Ethernet.Link." +
                sAlias + "\nadd Device.Ethernet.Link Alias=" + sAlias +
                " Enable=true LowerLayers=Device.Ethernet.Interface.5.");
    }

    void deleteWan(size_t unNumber)
    {
        const std::string sAlias = "wan" + to_string(unNumber);
        request("delete Device.IP.Interface." + sAlias + "\ndelete Device.Ethernet.VLANTermination." +
                sAlias + "\ndelete Device.Ethernet.Link." + sAlias);
    }

    // Connection 0 is the default WAN.
    void lease(size_t unNumber, size_t unHost)
    {
        const sim::Fields aEntry = connections().at(unNumber)->record().aValues;
        const std::string sNetwork = "198.18." + to_string(unNumber) + '.';
        const sim::Outcome xOutcome =
            notify(NOTIFY_NETIFD_IPADDRESS_ADD, {{"conn_ifname", aEntry["ConnectionName"]},
                                                 {"connname", aEntry["UciSection"]},
                                                 {"ipaddr", sNetwork + to_string(unHost)},
                                                 {"prefix", "24"},
                                                 {"nexthop", sNetwork + "1"},
                                                 {"dns1", sNetwork + "1"}});
        require(xOutcome.nResult == 0 && !xOutcome.sent(NOTIFY_WAN_UP).empty(), "a lease");
    }

    // Beside the default WAN, only the members of a multi-WAN group are brought up at the start.
    void joinMultiWan()
    {
        sim::Fields aPayload = {{"policy", "FailOver"}};
        size_t unMember = 0;
        for (const sim::Node* pxEntry : connections()) {
            aPayload.insert(aPayload.end(), {{"conn_name", pxEntry->record().aValues["UciSection"]},
                                             {"mwan_id", "1"},
                                             {"member_id", to_string(++unMember)},
                                             {"oper", "1"}});
        }
        require(notify(NOTIFY_MWAN_INFO, aPayload).nResult == 0, "the multi-WAN group");
    }

    void requireConfigured(size_t unConnections)
    {
        require(connections().size() == unConnections, "the number of WAN connections");
        for (const sim::Node* pxEntry : connections()) {
            const sim::Fields aEntry = pxEntry->record().aValues;
            const sim::Fields aOptions = uci(aEntry["UciSection"]);
            require(aOptions["proto"] == "dhcp" && aOptions["ifname"] == aEntry["ConnectionName"],
                    "the section " + aEntry["UciSection"]);
        }
    }

private:
    std::vector<sim::Node*> connections()
    {
        return database().select("Device.X_KORVEN_COM_NwHardware.WANConnection");
    }

    void request(const std::string& sObjects)
    {
        require(modify(WEB, sim::records(sObjects)).nResult == 0 && takeReplyErrors().empty(), sObjects);
    }
};

// fnBetween is not timed.
void measure(
    benchmark::State& xState, const std::function<void()>& fnRequest,
    const std::function<void()>& fnBetween = [] {})
{
    bench::Reading xSum;
    bench::Reading xDropped;
    for ([[maybe_unused]] auto xIteration : xState) {
        bench::takeReading(xDropped);
        fnRequest();
        xState.SetIterationTime(bench::takeReading(xSum));
        fnBetween();
    }
    const auto fnMean = [](double dSum) {
        return benchmark::Counter(dSum, benchmark::Counter::kAvgIterations);
    };
    xState.counters = {{"own_%", 100 * xSum.dOwnSeconds / xSum.dSeconds},
                       {"own_us", fnMean(xSum.dOwnSeconds * 1e6)},
                       {"requests", fnMean(xSum.dRequests)},
                       {"db_reads", fnMean(xSum.dReads)},
                       {"uci_calls", fnMean(xSum.dUciCalls)},
                       {"reloads", fnMean(xSum.dReloads)}};
}

// INIT and the interface registration.
void StartUp(benchmark::State& xState)
{
    const auto unConnections = static_cast<size_t>(xState.range());
    BusyGateway gw(unConnections);
    gw.joinMultiWan();
    gw.restart();
    measure(
        xState, [&] { gw.boot(); },
        [&] {
            gw.requireConfigured(unConnections);
            gw.restart();
        });
}

// One more connection, which is deleted again.
void WanAdd(benchmark::State& xState)
{
    const auto unConnections = static_cast<size_t>(xState.range());
    BusyGateway gw(unConnections);
    measure(
        xState, [&] { gw.addWan(unConnections); },
        [&] {
            gw.requireConfigured(unConnections + 1);
            gw.deleteWan(unConnections);
        });
}

// The address alternates, as an unchanged lease is passed over.
void AddressEvent(benchmark::State& xState, bool bDefaultWan)
{
    const auto unConnections = static_cast<size_t>(xState.range());
    BusyGateway gw(unConnections);
    size_t unRound = 0;
    measure(xState, [&] { gw.lease(bDefaultWan ? 0 : unConnections - 1, 10 + unRound++ % 2); });
}

void sizes(benchmark::internal::Benchmark* pxBenchmark)
{
    pxBenchmark->ArgName("wans")->Arg(2)->Arg(8)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(StartUp)->Apply(sizes);
BENCHMARK(WanAdd)->Apply(sizes);
BENCHMARK_CAPTURE(AddressEvent, default, true)->Apply(sizes);
BENCHMARK_CAPTURE(AddressEvent, last, false)->Apply(sizes);

} // namespace

int main(int nArgs, char** ppsArgs)
{
    benchmark::Initialize(&nArgs, ppsArgs);
    if (benchmark::ReportUnrecognizedArguments(nArgs, ppsArgs))
        return 2;
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const sim::Error& xError) {
        std::cerr << "sl_bench: " << xError.what() << '\n';
        return 1;
    }
    return 0;
}
