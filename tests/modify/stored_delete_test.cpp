// The management server's deletes, and the web's deletes beside a change, are only stored: the connection
// runs until the next start. After it, the connection is gone for every lookup, and its default has passed
// on.
#include "modify/requests.h"

namespace {

using namespace requests;

const std::string kWans = "Device.X_KORVEN_COM_NwHardware.WANConnection.";
const std::string kLans = "Device.X_KORVEN_COM_NwHardware.LANConnection.";

// The same deletes, from the management server.
std::string fromServer(const std::string& sRequest)
{
    return replaced(sRequest, "web\n", "server\n");
}

// Every entry names a connection that has an interface, and no two name one connection or one section.
void expectOneEntryForEachConnection(sim::Gateway& gw, const std::string& sTable)
{
    std::set<std::string> asInterfaces;
    for (const std::string sInterfaces :
         {"Device.IP.Interface.", "Device.PPP.Interface.", "Device.Ethernet.VLANTermination."}) {
        for (const std::string& sPath : gw.database().paths(sInterfaces))
            asInterfaces.insert(gw.value(sPath + "Name"));
    }
    std::set<std::string> asNames;
    std::set<std::string> asSections;
    for (const std::string& sEntry : gw.database().paths(sTable)) {
        const std::string sName = gw.value(sEntry + "ConnectionName");
        EXPECT_TRUE(asInterfaces.contains(sName)) << sEntry << " belongs to no connection";
        EXPECT_TRUE(asNames.insert(sName).second) << sEntry << " names the connection of another entry";
        EXPECT_TRUE(asSections.insert(gw.value(sEntry + "UciSection")).second)
            << sEntry << " names the section of another entry";
    }
}

// The entry of this connection, which must be the only one of its name.
std::string entryOf(sim::Gateway& gw, const std::string& sTable, const std::string& sConnectionName)
{
    std::string sFound;
    for (const std::string& sEntry : gw.database().paths(sTable)) {
        if (gw.value(sEntry + "ConnectionName") == sConnectionName) {
            EXPECT_EQ(sFound, "") << "two entries of " << sConnectionName;
            sFound = sEntry;
        }
    }
    return sFound;
}

void restartAndBoot(sim::Gateway& gw)
{
    gw.restart();
    gw.boot();
}

class StoredDeleteTest : public BothDotsTest {};
SL_BOTH_DOTS(StoredDeleteTest);

// A connection on eth1, untagged or on VLAN 100, that only a stored delete took out of the database.
struct DeadWan {
    const char* psName;
    std::string sAdd;
    std::string sDelete;
    // Of the connections that are added after the next start, on the same interface.
    std::string sVlan;
};

const Wan kDead = {"DHCP", kEthernet, "100", "", "d"};
const std::string kDeleteFactoryWan =
    "delete Device.IP.Interface.2\ndelete Device.DHCPv4.Client.1\ndelete Device.Ethernet.Link.2\n";

const DeadWan kDeadWans[] = {
    {"FactoryWanByTheServer", "", "server\n" + kDeleteFactoryWan, ""},
    {"DhcpByTheServer", kDead.add(), fromServer(kDead.remove()), "100"},
    {"StaticByTheServer", Wan{"Static", kEthernet, "100", "", "d"}.add(),
     fromServer(Wan{"Static", kEthernet, "100", "", "d"}.remove()) +
         "delete Device.Routing.Router.1.IPv4Forwarding.d\n",
     "100"},
    {"BridgedByTheServer", Wan{"Bridged", kEthernet, "100", "", "d"}.add(),
     fromServer(Wan{"Bridged", kEthernet, "100", "", "d"}.remove()), "100"},
    {"PppoeByTheServer", Wan{"PPP", kEthernet, "100", "", "d"}.add(),
     fromServer(Wan{"PPP", kEthernet, "100", "", "d"}.remove()), "100"},
    // Only the change is carried out: the delete is stored.
    {"DhcpBesideAWebChange", kDead.add(),
     replaced(kDead.remove(), "web\n", "web\nset Device.IP.Interface.2 Enable=true\n"), "100"},
};

class DeadWanTest : public BothDotsTableTest<DeadWan> {};
SL_BOTH_DOTS_TABLE(DeadWanTest, kDeadWans);

// A host that numbers a new object one past the highest gives the first new WAN the dead one's section, wan8.
TEST_P(DeadWanTest, StandsInNobodysWayAfterTheNextStart)
{
    const std::string& sVlan = row().sVlan;
    const std::vector<std::pair<std::string, std::string>> aAdds = {
        {"web DHCP", Wan{"DHCP", kEthernet, sVlan, "", "n"}.add()},
        {"web Static", Wan{"Static", kEthernet, sVlan, "", "n"}.add()},
        {"web Bridged", Wan{"Bridged", kEthernet, sVlan, "", "n"}.add()},
        {"web PPPoE", Wan{"PPP", kEthernet, sVlan, "", "n"}.add()},
        {"AutoWAN", "notify AUTOWAN_DIAGNOSTICS mode=ETH proto=DHCP defaultroute=1 vlanid=" + sVlan},
    };
    for (const auto& [sKind, sAdd] : aAdds) {
        inBothHosts([&, &sKind = sKind, &sAdd = sAdd] {
            SCOPED_TRACE(sKind);
            boot();
            ASSERT_EQ(run(row().sAdd).nResult, 0);
            const std::vector<std::string> asSections = gw.uciNames();
            run(row().sDelete);
            // Until then the section runs.
            EXPECT_EQ(gw.uciNames(), asSections);

            restartAndBoot(gw);
            expectOneEntryForEachConnection(gw, kWans);
            ASSERT_EQ(run(sAdd).nResult, 0);
            expectOneEntryForEachConnection(gw, kWans);
            // The factory WAN, if it is there, and the new one.
            const std::vector<std::string> asEntries = db().paths(kWans);
            EXPECT_EQ(asEntries.size(), sVlan.empty() ? 1U : 2U);
            const std::string sSection = value(asEntries.back() + "UciSection");
            EXPECT_EQ(gw.uciType(sSection), "interface") << sSection;
        });
    }
}

const std::string kSecondLease = "notify NETIFD_IPADDRESS_ADD conn_ifname=eth1.200 connname=wan8 "
                                 "ipaddr=198.51.100.80 prefix=24 nexthop=198.51.100.1\n";
const std::string kGroup =
    "notify MWAN_INFO policy=FailOver conn_name=wan2 mwan_id=1 member_id=1 oper=1 conn_name=wan8 mwan_id=1 "
    "member_id=2 oper=1\n";

// The new WAN on VLAN 200 takes wan8 from the deleted one on VLAN 100, before or after the next start.
TEST_P(StoredDeleteTest, AConnectionThatTakesTheDeadOnesSectionIsTheOneThatEveryLookupFinds)
{
    const Wan xNew = {"DHCP", kEthernet, "200", "", "n"};
    for (const bool bRestart : {false, true}) {
        SCOPED_TRACE(bRestart ? "after the next start" : "before the next start");
        inBothHosts([&] {
            boot();
            run(kDead.add() + fromServer(kDead.remove()));
            if (bRestart)
                restartAndBoot(gw);
            ASSERT_EQ(run(xNew.add()).nResult, 0);
            const std::string sEntry = entryOf(gw, kWans, "eth1.200");
            EXPECT_EQ(value(sEntry + "UciSection"), "wan8");
            EXPECT_EQ(entryOf(gw, kWans, "eth1.100"), "");
            expectOneEntryForEachConnection(gw, kWans);

            // Multi-WAN finds the member, and the default moves to it when the first WAN loses its lease.
            run(kFactoryLease + kSecondLease + kGroup +
                "notify NETIFD_IPADDRESS_DEL conn_ifname=eth1 connname=wan2");
            const sim::Outcome xMove = run(
                "notify MWAN_DEFWAN_CHANGE_REQ mwan_name=MWAN1 new_defwan_connname=wan8 new_defwan_status=up");
            EXPECT_EQ(xMove.nResult, 0);
            EXPECT_EQ(gw.uci("wan8")["metric"], "0");
            EXPECT_EQ(value("Device.IP.Interface.8.X_KORVEN_COM_DefaultGateway"), "true");

            // The web's delete takes the live entry, and leaves none.
            EXPECT_EQ(run(xNew.remove()).nResult, 0);
            EXPECT_EQ(entryOf(gw, kWans, "eth1.200"), "");
            EXPECT_EQ(gw.uciType("wan8"), "");
        });
    }
}

TEST_P(StoredDeleteTest, ABridgeAddedAgainHasOneEntryThatItsChangesReach)
{
    const std::string kDeleteBridge =
        "delete Device.Bridging.Bridge.2\ndelete Device.Ethernet.Link.7\ndelete Device.IP.Interface.8\n";
    const std::string kAdd = "web add Device.Bridging.Bridge X_KORVEN_COM_BridgeMembers=eth0_4\n";
    inBothHosts([&] {
        boot();
        run(kAdd + "server\n" + kDeleteBridge);
        restartAndBoot(gw);
        expectOneEntryForEachConnection(gw, kLans);

        ASSERT_EQ(run(kAdd).nResult, 0);
        expectOneEntryForEachConnection(gw, kLans);
        ASSERT_EQ(run("web set Device.Bridging.Bridge.2 X_KORVEN_COM_BridgeMembers=eth0_3,eth0_4").nResult,
                  0);
        EXPECT_EQ(value(entryOf(gw, kLans, "br-lan2") + "BaseInterfaceName"), "eth0_3,eth0_4");

        EXPECT_EQ(run("web\n" + kDeleteBridge).nResult, 0);
        EXPECT_EQ(entryOf(gw, kLans, "br-lan2"), "");
    });
}

TEST_P(StoredDeleteTest, ALanVlanAddedAgainHasOneEntry)
{
    const std::string kAdd = "web add Device.Ethernet.VLANTermination Alias=v LowerLayers=eth0_2 VLANID=10\n";
    inBothHosts([&] {
        boot();
        run(kAdd + "server delete Device.Ethernet.VLANTermination.v\n");
        restartAndBoot(gw);
        ASSERT_EQ(run(kAdd).nResult, 0);
        expectOneEntryForEachConnection(gw, kLans);
        restartAndBoot(gw);
        expectOneEntryForEachConnection(gw, kLans);
        EXPECT_NE(entryOf(gw, kLans, "eth0_2.10"), "");
    });
}

// A PPPoE WAN on VLAN 835 is the default.
const Wan kDefault = {"PPP", kEthernet, "835", "X_KORVEN_COM_DefaultGateway=true", "a"};

struct DefaultDelete {
    const char* psName;
    std::string sDelete;
    // Which bridges serve the request in place of the delete, and so write UCI.
    bool bBridges = false;
};

// A bridges page's object before or after the delete.
std::string beside(const std::string& sBridge, bool bFirst)
{
    return bFirst ? replaced(kDefault.remove(), "web\n", "web\n" + sBridge) : kDefault.remove() + sBridge;
}

const std::string kBridgeAdd = "add Device.Bridging.Bridge Alias=b X_KORVEN_COM_BridgeMembers=eth0_4\n";
const std::string kLanMembers =
    "set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1,eth0_2,eth0_3,eth0_4\n";
const std::string kBridgeDelete = "delete Device.Bridging.Bridge.c\n";

const DefaultDelete kDefaultDeletes[] = {
    {"ByTheServer", fromServer(kDefault.remove())},
    {"BesideAWebChange",
     replaced(kDefault.remove(), "web\n", "web\nset Device.IP.Interface.2 Enable=true\n")},
    {"AfterABridgeAdd", beside(kBridgeAdd, true), true},
    {"BeforeABridgeAdd", beside(kBridgeAdd, false), true},
    {"AfterTheLanMembers", beside(kLanMembers, true), true},
    {"BeforeTheLanMembers", beside(kLanMembers, false), true},
    {"AfterABridgeDelete", beside(kBridgeDelete, true), true},
    {"BeforeABridgeDelete", beside(kBridgeDelete, false), true},
};

class DefaultDeleteTest : public BothDotsTableTest<DefaultDelete> {};
SL_BOTH_DOTS_TABLE(DefaultDeleteTest, kDefaultDeletes);

// As a web delete would, the stored delete passes the default to the last routed WAN that is switched on.
TEST_P(DefaultDeleteTest, PassesTheDefaultOnForTheNextStart)
{
    inBothHosts([&] {
        boot();
        run("web add Device.Bridging.Bridge Alias=c X_KORVEN_COM_BridgeMembers=eth0_3\n" + kDefault.add());
        const std::string sUci = gw.uciText();
        const sim::Outcome xDelete = run(row().sDelete);
        ASSERT_EQ(xDelete.nResult, 0);
        EXPECT_EQ(xDelete.replied("Device.IP.Interface.2")["X_KORVEN_COM_DefaultGateway"], "true");
        EXPECT_EQ(value("Device.IP.Interface.2.X_KORVEN_COM_DefaultGateway"), "true");
        if (!row().bBridges) {
            EXPECT_EQ(gw.uciText(), sUci);
        }

        gw.restart();
        EXPECT_EQ(gw.init().nResult, 0);
        gw.notify(NOTIFY_IFACE_REGISTRATION, sim::standardHardware());
        gw.files().write("/tmp/init_done", "");
        EXPECT_EQ(gw.uci("wan2")["metric"], "0");
        EXPECT_THAT(run(kFactoryLease).sentIds(), testing::Contains(NOTIFY_DEFAULT_WAN_UP));
    });
}

} // namespace
