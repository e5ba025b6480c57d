// Requests that hold objects of two connections or bridges, as a household's pages and wizards send them:
// each is served whole or refused whole, and no answer lands on an object that the request only resends.
#include <syslog.h>

#include "modify/requests.h"

namespace {

using namespace requests;

const std::string kLanBridge = "Device.Bridging.Bridge.1";
const std::string kMembers = "X_KORVEN_COM_BridgeMembers";
const std::string kUserRoute =
    "web add Device.Routing.Router.1.IPv4Forwarding Alias=r Enable=true StaticRoute=true DestIPAddress=10.20.0.0 "
    "DestSubnetMask=255.255.0.0 GatewayIPAddress=192.168.1.250 Interface=Device.IP.Interface.1.\n";

// An add, as the web sends it without its "web" line, and what it makes.
struct Add {
    const char* psName;
    std::string sObjects;
    // A bridge's object decides before every other object.
    bool bBridge = false;
};

const Add kAdds[] = {
    {"Static", Wan{"Static", kPtm, "", "", "n"}.add().substr(4)},
    {"Dhcp", Wan{"DHCP", kEthernet, "300", "", "n"}.add().substr(4)},
    {"Pppoe", Wan{"PPP", kEthernet, "100", "", "n"}.add().substr(4)},
    {"Bridged", Wan{"Bridged", kPtm, "", "", "n"}.add().substr(4)},
    {"LanVlan", "add Device.Ethernet.VLANTermination Alias=n Enable=true LowerLayers=eth0_3 VLANID=60\n"},
    {"Bridge", "add Device.Bridging.Bridge Alias=n X_KORVEN_COM_BridgeMembers=eth0_4\n", true},
};

// What the add makes: a WAN's entry and section, a LAN VLAN's or a bridge's.
void expectMade(sim::Gateway& gw, const Add& xAdd)
{
    if (xAdd.bBridge) {
        EXPECT_EQ(gw.uci("lan2")["ifname"], "eth0_4");
        EXPECT_EQ(gw.value("Device.Bridging.Bridge.n.X_KORVEN_COM_Name"), "br-lan2");
        return;
    }
    if (std::string(xAdd.psName) == "LanVlan") {
        EXPECT_EQ(gw.uciType("eth0_360"), "interface");
        EXPECT_EQ(gw.value("Device.Ethernet.VLANTermination.n.Name"), "eth0_3.60");
        return;
    }
    const std::string sName = gw.value("Device.IP.Interface.n.Name");
    ASSERT_FALSE(sName.empty());
    bool bEntry = false;
    for (const std::string& sEntry : gw.database().paths("Device.X_KORVEN_COM_NwHardware.WANConnection")) {
        if (gw.value(sEntry + "ConnectionName") != sName)
            continue;
        bEntry = true;
        EXPECT_EQ(gw.uciType(gw.value(sEntry + "UciSection")), "interface");
    }
    EXPECT_TRUE(bEntry) << sName;
}

// Another connection's object, which the request resends with what is stored, or, for the LAN bridge, with a
// list that gives eth0_4 to the new bridge.
struct Other {
    const char* psName;
    std::string sPath;
    std::vector<std::string> asResent;
    // Its section after a restart, when the request has left the object as stored.
    std::string sSection;
    std::string sAfterRestart;
    bool bBridge = false;
};

const Other kOthers[] = {
    {"OtherWan",
     "Device.IP.Interface.2",
     {"Enable", "X_KORVEN_COM_DefaultGateway"},
     "wan2",
     "proto=dhcp ifname=eth1"},
    {"LanInterface", "Device.IP.Interface.1", {"Enable"}, "lan", "proto=static ipaddr=192.168.1.1"},
    {"LanAddress",
     "Device.IP.Interface.1.IPv4Address.1",
     {"IPAddress", "SubnetMask"},
     "lan",
     "proto=static ipaddr=192.168.1.1 netmask=255.255.255.0"},
    {"UserRoute",
     "Device.Routing.Router.1.IPv4Forwarding.r",
     {"Enable", "StaticRoute", "DestIPAddress"},
     "",
     "interface=lan target=10.20.0.0 netmask=255.255.0.0 gateway=192.168.1.250"},
    {"LanBridge", kLanBridge, {}, "lan", "ifname='eth0_1 eth0_2 eth0_3 eth0_4'", true},
};

struct Pair {
    Add xAdd;
    Other xOther;
    std::string sName;
};

std::vector<Pair> allPairs()
{
    std::vector<Pair> aPairs;
    for (const Add& xAdd : kAdds) {
        for (const Other& xOther : kOthers)
            aPairs.push_back({xAdd, xOther, std::string(xAdd.psName) + "Beside" + xOther.psName});
    }
    return aPairs;
}

struct PairCase {
    Pair xPair;
    const char* psName;
};

std::vector<PairCase> pairCases()
{
    static const std::vector<Pair> aPairs = allPairs();
    std::vector<PairCase> aCases;
    for (const Pair& xPair : aPairs)
        aCases.push_back({xPair, xPair.sName.c_str()});
    return aCases;
}

class BesideAnotherTest : public BothDotsTableTest<PairCase> {
protected:
    const Add& add() const { return row().xPair.xAdd; }
    const Other& other() const { return row().xPair.xOther; }

    // The set of the other object, with its stored values.
    std::string otherObject()
    {
        if (other().bBridge)
            return "set " + kLanBridge + ' ' + kMembers + "=eth0_1,eth0_2,eth0_3\n";
        std::string sLine = "set " + other().sPath;
        for (const std::string& sName : other().asResent)
            sLine += ' ' + sName + '=' + value(other().sPath + '.' + sName);
        return sLine + '\n';
    }

    // The route's section is named by its instance.
    std::string otherSection()
    {
        if (!other().sSection.empty())
            return other().sSection;
        const std::string sBare(sim::withoutDot(db().at(other().sPath).path()));
        return "route" + sBare.substr(sBare.rfind('.') + 1);
    }

    // The objects of the other connections, as they are stored.
    std::map<std::string, sim::Fields> others()
    {
        std::map<std::string, sim::Fields> aStored;
        for (const Other& xOther : kOthers)
            aStored[xOther.sPath] = db().values(xOther.sPath);
        return aStored;
    }

    void expectServed(const std::string& sRequest)
    {
        const std::map<std::string, sim::Fields> aBefore = others();
        const std::string sSent = otherObject();
        const sim::Outcome xOutcome = run(sRequest);
        ASSERT_EQ(xOutcome.nResult, 0) << sRequest;
        expectMade(gw, add());

        // Each has what it was sent, and nothing of the add's answer. A bridge's members and ports are the
        // bridges'.
        for (const auto& [sPath, aStored] : others()) {
            sim::Fields aExpected = aBefore.at(sPath);
            const size_t unValues = sSent.find(' ', 4) + 1;
            if (sPath == other().sPath) {
                for (const sim::Field& xSent :
                     sim::fields(sSent.substr(unValues, sSent.size() - unValues - 1)))
                    aExpected.push_back(xSent);
            }
            for (const sim::Field& xStored : aStored) {
                if (xStored.sName != kMembers && !xStored.sName.ends_with("NumberOfEntries")) {
                    EXPECT_EQ(xStored.sValue, aExpected[xStored.sName]) << sPath << '.' << xStored.sName;
                }
            }
        }
        if (other().bBridge) {
            EXPECT_EQ(value(kLanBridge + '.' + kMembers), "eth0_1,eth0_2,eth0_3");
        }
    }

    void expectAfterRestart(bool bServed)
    {
        run("restart\nboot");
        std::string sWanted = other().sAfterRestart;
        if (other().bBridge && bServed)
            sWanted = "ifname='eth0_1 eth0_2 eth0_3'";
        EXPECT_THAT(gw.uci(otherSection()), HasFields(sWanted)) << otherSection();
        EXPECT_EQ(value("Device.IP.Interface.2.Name"), "eth1");
        EXPECT_EQ(value("Device.IP.Interface.1.Name"), "br-lan");
    }
};
SL_BOTH_DOTS_TABLE(BesideAnotherTest, pairCases());

// An add first is served with the other object only stored; after it, the other object decides, and the add
// would never be made. A bridge decides before the rest, wherever it stands, and is served with the others.
TEST_P(BesideAnotherTest, IsServedWholeOrRefusedWhole)
{
    for (const bool bAddFirst : {true, false}) {
        for (const Origin& xOrigin : kDirectOrigins) {
            SCOPED_TRACE(std::string(bAddFirst ? "add first, " : "add last, ") + xOrigin.psName);
            inBothHosts([&] {
                boot();
                run(kUserRoute);
                const std::string sRequest =
                    std::string(xOrigin.psWord) + '\n' +
                    (bAddFirst ? add().sObjects + otherObject() : otherObject() + add().sObjects);
                const bool bServed = add().bBridge || (bAddFirst && !other().bBridge);
                if (bServed)
                    expectServed(sRequest);
                else
                    expectNoEffect(gw, sRequest, -1);
                if (!HasFailure())
                    expectAfterRestart(bServed);
            });
        }
    }
}

class SeveralObjectsTest : public BothDotsTest {
protected:
    SeveralObjectsTest() { boot(); }
};
SL_BOTH_DOTS(SeveralObjectsTest);

// The Internet page's form: a new default WAN, and the old one's switch off. The old WAN keeps its name, so
// it runs under its own section after a restart, and again once the new one is gone.
TEST_P(SeveralObjectsTest, ANewDefaultLeavesTheOldDefaultItsName)
{
    const Wan xPppoe = {"PPP", kEthernet, "100", "X_KORVEN_COM_DefaultGateway=true", "p"};
    inBothHosts([&] {
        boot();
        run(kFactoryLease);
        ASSERT_EQ(run(xPppoe.add() + "set Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=false").nResult,
                  0);
        EXPECT_THAT(
            db().values("Device.IP.Interface.2"),
            HasFields("Name=eth1 Status=Up X_KORVEN_COM_UpStream=true X_KORVEN_COM_DefaultGateway=false"));
        EXPECT_EQ(value("Device.IP.Interface.p.X_KORVEN_COM_DefaultGateway"), "true");

        run("restart\nboot");
        EXPECT_THAT(gw.uci("wan2"), HasFields("proto=dhcp metric=999 ifname=eth1"));
        EXPECT_THAT(gw.uci("wan8"), HasFields("proto=pppoe metric=0"));
        ASSERT_EQ(run(xPppoe.remove()).nResult, 0);
        EXPECT_THAT(gw.uci("wan2"), HasFields("proto=dhcp metric=0 ifname=eth1"));
        EXPECT_EQ(gw.uciType("wan8"), "");
        EXPECT_EQ(value("Device.IP.Interface.2.X_KORVEN_COM_DefaultGateway"), "true");
    });
}

// A static WAN takes only its own name servers, and its own address gets its description.
TEST_P(SeveralObjectsTest, AStaticAddReadsOnlyItsOwnObjects)
{
    const std::string sOtherServer = "add Device.DNS.Client.Server Enable=1 DNSServer=192.0.2.99 "
                                     "Interface=Device.IP.Interface.2.\n";
    ASSERT_EQ(run(Wan{"Static", kPtm, "", "", "s"}.add() + sOtherServer +
                  "set Device.IP.Interface.1.IPv4Address.1 IPAddress=192.168.1.1 SubnetMask=255.255.255.0")
                  .nResult,
              0);
    EXPECT_EQ(gw.uci("wan8")["dns"], "192.0.2.53");
    EXPECT_EQ(value("Device.IP.Interface.s.IPv4Address.1.X_KORVEN_COM_Description"),
              "PTM WAN, Proto: Static");
    EXPECT_NE(value("Device.IP.Interface.1.IPv4Address.1.X_KORVEN_COM_Description"),
              "PTM WAN, Proto: Static");
}

// A bridge's add takes an address that lies on no stored interface, not the LAN's.
TEST_P(SeveralObjectsTest, ABridgeAddLeavesTheLanItsAddress)
{
    ASSERT_EQ(run("web\n" + kAddBridge.substr(4) +
                  "set Device.IP.Interface.1.IPv4Address.1 IPAddress=192.168.1.1 SubnetMask=255.255.255.0")
                  .nResult,
              0);
    EXPECT_FALSE(gw.uci("lan2").has("ipaddr"));
    EXPECT_EQ(gw.uci("lan")["ipaddr"], "192.168.1.1");
}

struct Unserved {
    const char* psName;
    std::string sRequest;
};

// Each holds an add that the object before it decides, so that nothing would ever make it.
const Unserved kUnserved[] = {
    {"WanAfterTheDefaultSwitch", "set Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=true\n" +
                                     Wan{"Static", kPtm, "400"}.add().substr(4)},
    {"TwoWansInAWizard",
     Wan{"DHCP", kPtm}.add().substr(4) + Wan{"DHCP", kEthernet, "9", "", "x"}.add().substr(4)},
    {"WanAfterARoute", "add Device.Routing.Router.1.IPv4Forwarding Alias=o Enable=true StaticRoute=true "
                       "DestIPAddress=10.9.0.0 DestSubnetMask=255.255.0.0 GatewayIPAddress=192.168.1.9\n" +
                           Wan{"DHCP", kPtm}.add().substr(4)},
    {"BridgedWanBesideItsBridge", "set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1,eth0_2\n" +
                                      Wan{"Bridged", kPtm}.add().substr(4)},
    // Its link lies on a port of the new bridge, not on the bridge, and is no part of it.
    {"BridgedWanBesideItsNewBridge",
     "add Device.Bridging.Bridge Alias=n X_KORVEN_COM_BridgeMembers=eth0_4\n" +
         replaced(replaced(Wan{"Bridged", kPtm}.add().substr(4), "Bridge.1.", "Bridge.n."), "Bridge.1.",
                  "Bridge.n.")},
    {"LanVlanAfterABridge", "set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1,eth0_2\n"
                            "add Device.Ethernet.VLANTermination Enable=true LowerLayers=eth0_3 VLANID=60\n"},
    {"WanBesideADelete",
     "delete Device.Routing.Router.1.IPv4Forwarding.r\n" + Wan{"DHCP", kPtm}.add().substr(4)},
};

class UnservedAddTest : public BothDotsTableTest<Unserved> {};
SL_BOTH_DOTS_TABLE(UnservedAddTest, kUnserved);

TEST_P(UnservedAddTest, RefusesTheRequest)
{
    inBothHosts([&] {
        boot();
        run(kUserRoute);
        for (const Origin& xOrigin : kDirectOrigins) {
            SCOPED_TRACE(xOrigin.psName);
            expectNoEffect(gw, std::string(xOrigin.psWord) + '\n' + row().sRequest, -1);
            EXPECT_THAT(gw.log(LOG_ERR), testing::Contains(testing::HasSubstr("is left unserved beside")));
        }
    });
}

// The relay takes the add of a name server or forwarding for a change, which would serve the request as a WAN
// modify and leave a later add unmade. After the add it is served with it, as the add's own or as another's.
struct DnsAdd {
    const char* psName;
    std::string sObject;
    // Names the new WAN, so a LAN VLAN has none.
    bool bOwn = false;
};

const DnsAdd kDnsAdds[] = {
    {"OwnServer",
     "add Device.DNS.Client.Server Enable=1 DNSServer=192.0.2.60 Interface=Device.IP.Interface.n\n", true},
    {"OtherWansServer",
     "add Device.DNS.Client.Server Enable=1 DNSServer=192.0.2.61 Interface=Device.IP.Interface.2\n"},
    {"OtherWansForwarding",
     "add Device.DNS.Relay.Forwarding Enable=1 DNSServer=192.0.2.62 Interface=Device.IP.Interface.2\n"},
};

struct DnsCase {
    std::string sName;
    Add xAdd;
    DnsAdd xDns;
    const char* psName;
};

std::vector<DnsCase> dnsCases()
{
    static std::vector<DnsCase> aCases;
    if (aCases.empty()) {
        for (const Add& xAdd : kAdds) {
            for (const DnsAdd& xDns : kDnsAdds) {
                if (!xAdd.bBridge && (!xDns.bOwn || std::string(xAdd.psName) != "LanVlan"))
                    aCases.push_back(
                        {std::string(xDns.psName) + "Beside" + xAdd.psName, xAdd, xDns, nullptr});
            }
        }
        for (DnsCase& xCase : aCases)
            xCase.psName = xCase.sName.c_str();
    }
    return aCases;
}

class DnsBesideAnAddTest : public BothDotsTableTest<DnsCase> {};
SL_BOTH_DOTS_TABLE(DnsBesideAnAddTest, dnsCases());

TEST_P(DnsBesideAnAddTest, IsRefusedBeforeItAndServedAfterIt)
{
    const std::string& sAdd = row().xAdd.sObjects;
    const std::string& sDns = row().xDns.sObject;
    for (const Origin& xOrigin : kDirectOrigins) {
        SCOPED_TRACE(xOrigin.psName);
        inBothHosts([&] {
            boot();
            run(kFactoryLease);
            expectNoEffect(gw, std::string(xOrigin.psWord) + '\n' + sDns + sAdd, -1);
            EXPECT_THAT(gw.log(LOG_ERR), testing::Contains(testing::HasSubstr("is left unserved beside")));

            ASSERT_EQ(run(std::string(xOrigin.psWord) + '\n' + sAdd + sDns).nResult, 0);
            expectMade(gw, row().xAdd);
        });
    }
}

// The management server's adds stay as they are: stored, beside whatever else its request holds.
TEST_P(SeveralObjectsTest, TheServersAddBesideAnotherIsStored)
{
    EXPECT_EQ(run("server\nset Device.IP.Interface.2 X_KORVEN_COM_DefaultGateway=false\n" +
                  Wan{"DHCP", kPtm}.add().substr(4))
                  .nResult,
              0);
    EXPECT_TRUE(db().has("Device.IP.Interface.w"));
}

class TwoBridgesTest : public BothDotsTest {
protected:
    TwoBridgesTest() { boot(); }

    // "name>lower layer" of each port but the bridge's own.
    std::vector<std::string> ports(const std::string& sBridge)
    {
        std::vector<std::string> asPorts;
        for (const std::string& sPort : db().paths(sBridge + ".Port")) {
            if (!value(sPort + "Name").starts_with("br-"))
                asPorts.push_back(value(sPort + "Name") + '>' + value(sPort + "LowerLayers"));
        }
        return asPorts;
    }
};
SL_BOTH_DOTS(TwoBridgesTest);

// The bridges page moves port 2 from the LAN to the second bridge, with both lists in one form, in either
// order. Both run at once and after a restart, and the form sent again changes nothing.
TEST_P(TwoBridgesTest, BothMemberListsRun)
{
    const std::string sLan = "set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth0_1,eth0_3\n";
    const std::string sSecond = "set Device.Bridging.Bridge.2 X_KORVEN_COM_BridgeMembers=eth0_2,eth0_4\n";
    for (const std::string& sForm : {sLan + sSecond, sSecond + sLan}) {
        inBothHosts([&] {
            boot();
            run("web add Device.Bridging.Bridge X_KORVEN_COM_BridgeMembers=eth0_4");
            for (int nTimes = 0; nTimes < 2; ++nTimes) {
                const sim::Outcome xForm = run("web\n" + sForm);
                ASSERT_EQ(xForm.nResult, 0);
                EXPECT_EQ(gw.uci("lan")["ifname"], "eth0_1 eth0_3");
                EXPECT_EQ(gw.uci("lan2")["ifname"], "eth0_2 eth0_4");
                EXPECT_THAT(ports("Device.Bridging.Bridge.1"),
                            testing::ElementsAre("eth0_1>Device.Ethernet.Interface.1.",
                                                 "eth0_3>Device.Ethernet.Interface.3."));
                EXPECT_THAT(ports("Device.Bridging.Bridge.2"),
                            testing::ElementsAre("eth0_2>Device.Ethernet.Interface.2.",
                                                 "eth0_4>Device.Ethernet.Interface.4."));
                EXPECT_THAT(xForm.sentIds(), testing::ElementsAre(133, 133));
            }
            EXPECT_EQ(value("Device.X_KORVEN_COM_NwHardware.LANConnection.1.BaseInterfaceName"),
                      "eth0_1,eth0_3");
            run("restart\nboot");
            EXPECT_EQ(gw.uci("lan")["ifname"], "eth0_1 eth0_3");
            EXPECT_EQ(gw.uci("lan2")["ifname"], "eth0_2 eth0_4");
        });
    }
}

// A page that adds two bridges at once gets both, each with its own name and section, after a restart too.
TEST_P(TwoBridgesTest, TwoAddsAreBothMade)
{
    inBothHosts([&] {
        boot();
        ASSERT_EQ(run("web\nadd Device.Bridging.Bridge Alias=a X_KORVEN_COM_BridgeMembers=eth0_3\n"
                      "add Device.Bridging.Bridge Alias=b X_KORVEN_COM_BridgeMembers=eth0_4")
                      .nResult,
                  0);
        EXPECT_EQ(value("Device.Bridging.Bridge.a.X_KORVEN_COM_Name"), "br-lan2");
        EXPECT_EQ(value("Device.Bridging.Bridge.b.X_KORVEN_COM_Name"), "br-lan3");
        EXPECT_THAT(ports("Device.Bridging.Bridge.b"),
                    testing::ElementsAre("eth0_4>Device.Ethernet.Interface.4."));
        run("restart\nboot");
        EXPECT_EQ(gw.uci("lan2")["ifname"], "eth0_3");
        EXPECT_EQ(gw.uci("lan3")["ifname"], "eth0_4");
    });
}

// One that would be refused alone refuses the form, wherever it stands, before the other acts; so does one
// that the form names twice, which would act on what the other has deleted or changed.
TEST_P(TwoBridgesTest, OneRefusalRefusesTheForm)
{
    run("web add Device.Bridging.Bridge X_KORVEN_COM_BridgeMembers=eth0_4");
    const std::string sSecond = "set Device.Bridging.Bridge.2 X_KORVEN_COM_BridgeMembers=eth0_2,eth0_4\n";
    const struct {
        std::string sRefused;
        int nResult;
        bool bErrorObject;
    } aCases[] = {
        {"set Device.Bridging.Bridge.1 X_KORVEN_COM_BridgeMembers=eth1\n", -261, true},
        {"delete Device.Bridging.Bridge.1\n", -259, true},
        {"delete Device.Bridging.Bridge.2\n", -1, false},
        {"set Device.Bridging.Bridge.2 X_KORVEN_COM_BridgeMembers=eth0_2\n", -1, false},
    };
    for (const Origin& xOrigin : kDirectOrigins) {
        for (const auto& [sRefused, nResult, bErrorObject] : aCases) {
            for (const std::string& sForm : {sSecond + sRefused, sRefused + sSecond}) {
                const sim::Outcome xOutcome = expectNoEffect(gw, from(xOrigin, "web\n" + sForm), nResult);
                EXPECT_EQ(xOutcome.xRefusal ? xOutcome.xRefusal->nCode : 0, bErrorObject ? nResult : 0)
                    << sForm;
            }
        }
    }
}

} // namespace
