// Seeded random lives of sensible requests, with a check of the whole gateway after every step, and of what a
// restart would make of it. Half of the lives are in a host whose database has no defaults of its own.
// A failure prints the life as a scenario for sl_sim. SL_LIVES=3000 plays more of them, from SL_FIRST_SEED.
#include <array>
#include <random>
#include <sstream>

#include "support/connections.h"
#include "support/gateway_test.h"

namespace {

using Names = std::set<std::string>;
using Sections = std::map<std::string, Names>;

constexpr unsigned kSteps = 40;
const std::string kHardware = "Device.X_KORVEN_COM_NwHardware.";
const std::string kBridges = "Device.Bridging.Bridge.";
const std::string kRoutes = "Device.Routing.Router.1.IPv4Forwarding.";
const std::string kMembers = "X_KORVEN_COM_BridgeMembers";
const std::string kDefault = "X_KORVEN_COM_DefaultGateway";
const std::string kLanInterface = "Device.IP.Interface.1.";
const std::string kLanAddress = kLanInterface + "IPv4Address.1.";
const std::string kLanBridge = kBridges + "1.";
const Names kLanPorts = {"eth0_1", "eth0_2", "eth0_3", "eth0_4"};

Names namesIn(const std::string& sList, char cSeparator)
{
    Names asNames;
    for (const std::string_view sName : sim::split(sList, cSeparator))
        asNames.emplace(sName);
    asNames.erase("");
    return asNames;
}

std::string joined(const Names& asNames)
{
    std::string sList;
    for (const std::string& sName : asNames)
        sList += (sList.empty() ? "" : ",") + sName;
    return sList;
}

struct Group {
    std::string sMode;
    std::string sIfname;
    std::string sL1Object;
    bool bMacvlan = false;
    bool bLink = true;

    std::string record() const
    {
        return " Type=WAN Enable=true Mode=" + sMode + " Ifname=" + sIfname + " L1ObjectName=" + sL1Object +
               (bMacvlan ? " MACVLAN=true" : " MACVLAN=false") +
               (bLink ? " LinkEnable=true" : " LinkEnable=false");
    }
};

// A WAN connection, followed down from its IP interface. The objects that it lacks have no path.
struct Chain {
    std::string sIp, sPpp, sVlan, sLink, sPort, sAtm;
    std::string sName, sType, sBase, sVlanId, sSection;
    sim::Fields aEntry;
    const Group* pxGroup = nullptr;
    bool bRoutedAtm = false;
    bool bDefault = false;
    bool bEnabled = true;

    bool isBridged() const { return sType == "X_KORVEN_COM_Bridged"; }
    bool hasMacvlan() const { return pxGroup->bMacvlan && !bRoutedAtm; }
    bool canRun() const { return bEnabled && pxGroup->bLink; }
    std::string carrier() const { return sVlan.empty() ? sBase : sBase + '.' + sVlanId; }
    std::string device() const
    {
        return hasMacvlan() ? sBase + (sVlan.empty() ? "" : '_' + sVlanId) + '_' + sSection : carrier();
    }
    // Its own, and those of its devices.
    Names sections() const
    {
        Names asSections = {sSection};
        if (!sVlan.empty())
            asSections.insert(sBase + sVlanId);
        if (hasMacvlan())
            asSections.insert(sBase + sVlanId + sSection);
        return asSections;
    }
};

// An object of another connection or bridge that a page sends beside an add, with the values that it shows.
struct Resent {
    std::string sPath;
    sim::Fields aValues;

    std::string statement() const { return "set " + sPath + ' ' + sim::toText(aValues); }
};

// The section of the ATM link's device.
std::string atmSection(const Chain& xWan)
{
    return "iface_" + xWan.sBase;
}

class RandomLifeTest : public GatewayTest, public testing::WithParamInterface<unsigned> {
protected:
    void live()
    {
        gw.setLogSetting(sim::kLogErrors);
        gw.platform().bFinalDots = GetParam() % 2 == 0;
        const bool bDefaults = GetParam() / 2 % 2 == 0;
        if (!bDefaults)
            loadFactory(false);
        m_sScenario = std::string("# sl_sim") + (gw.platform().bFinalDots ? "" : " --no-dots") +
                      (bDefaults ? "" : " --no-defaults") + '\n';
        play("boot");
        for (unsigned unStep = 0; unStep < kSteps && !HasFailure(); ++unStep) {
            step();
            check();
        }
        if (!HasFailure()) {
            restart();
            check();
        }
        while (!HasFailure() && !chains().empty()) {
            remove(any(chains()));
            check();
        }
        EXPECT_FALSE(HasFailure()) << m_sScenario;
    }

private:
    // Not a distribution, whose numbers differ from one library to the next.
    size_t below(size_t unLimit) { return m_xRandom() % unLimit; }
    template <class Item>
    Item any(const std::vector<Item>& aItems)
    {
        return aItems[below(aItems.size())];
    }
    std::string oneOf(const std::vector<std::string>& asTexts) { return any(asTexts); }
    std::string fresh() { return std::to_string(++m_unSerial); }

    // Only an add may be refused, for not fitting beside the others.
    void play(const std::string& sStatement, bool bMayBeRefused = false)
    {
        m_sScenario += sStatement + '\n';
        const sim::Outcome xOutcome = run(sStatement);
        const bool bRefused = bMayBeRefused && xOutcome.nResult <= -253 && xOutcome.nResult >= -255;
        EXPECT_TRUE(xOutcome.nResult == 0 || bRefused) << xOutcome;
    }

    std::vector<Chain> chains();
    Chain follow(const std::string& sIp);
    Names membersOf(const std::string& sBridge) { return namesIn(value(sBridge + kMembers), ','); }
    bool isInUse(const Chain& xWan);

    void step();
    void add();
    requests::Wan anyWan();
    std::string formOf(const requests::Wan& xWan);
    void addAfterNameServer();
    void change(const Chain& xWan);
    void changeVlan(const Chain& xWan);
    void remove(const Chain& xWan);
    void changeBridges();
    void changeGroup();
    void changeRoutes();
    void refuseBadValue(const std::vector<Chain>& aWans);
    void resendForm(const std::vector<Chain>& aWans);
    sim::Fields ownValues(const std::string& sPath);
    Resent stored(const std::string& sPath, const std::vector<std::string>& asNames);
    void addBeside(const std::vector<Chain>& aWans);
    void moveLanPort();
    std::string wanForm(const Chain& xWan);
    std::string restartScenario();
    void restart();
    Sections sectionsToRestore();

    void check();
    void checkRestart();
    void checkDefaultRoute(const Chain& xWan);
    void checkNames(const Chain& xWan);
    void checkReferences();
    void checkLan();
    void checkBridge(const std::string& sBridge, const std::vector<Chain>& aWans);

    std::mt19937 m_xRandom{GetParam()};
    // The sections of connections that the management server deleted, which run until the next start.
    Names m_asStoredDeletes;
    unsigned m_unSerial = 100;
    std::string m_sScenario;
    std::vector<Group> m_aGroups = {{"ETH", "eth1", requests::kEthernet},
                                    {"PTM", "ptm0", "Device.DSL.Channel.1.", true},
                                    {"ATM", "atm", "Device.DSL.Channel.1."}};
};

std::vector<Chain> RandomLifeTest::chains()
{
    std::vector<Chain> aWans;
    for (const std::string& sIp : db().paths("Device.IP.Interface")) {
        if (value(sIp + "X_KORVEN_COM_UpStream") == "true")
            aWans.push_back(follow(sIp));
    }
    return aWans;
}

Chain RandomLifeTest::follow(const std::string& sIp)
{
    Chain xWan;
    xWan.sIp = sIp;
    xWan.sName = value(sIp + "Name");
    xWan.sType = value(sIp + "IPv4Address.1.AddressingType");
    xWan.bDefault = value(sIp + kDefault) == "true";

    std::string sBelow = value(sIp + "LowerLayers");
    for (const auto& [psTable, psPath] : {std::pair{"Device.PPP.", &xWan.sPpp},
                                          {"Device.Ethernet.VLAN", &xWan.sVlan},
                                          {"Device.Ethernet.Link", &xWan.sLink},
                                          {"Device.Bridging.", &xWan.sPort}}) {
        if (sBelow.starts_with(psTable))
            *psPath = std::exchange(sBelow, value(sBelow + "LowerLayers"));
    }
    xWan.sAtm = sBelow.starts_with("Device.ATM.") ? sBelow : "";
    xWan.pxGroup = &m_aGroups[sBelow == requests::kEthernet ? 0 : sBelow == requests::kPtm ? 1 : 2];
    xWan.sBase = xWan.sAtm.empty() ? xWan.pxGroup->sIfname : value(xWan.sAtm + "Name");
    xWan.bRoutedAtm = !xWan.sAtm.empty() && value(xWan.sAtm + "LinkType") != "EoA";
    xWan.sVlanId = xWan.sVlan.empty() ? "" : value(xWan.sVlan + "VLANID");
    xWan.bEnabled = xWan.sPpp.empty() || value(xWan.sPpp + "Enable") == "true";

    for (const std::string& sEntry : db().paths(kHardware + "WANConnection")) {
        if (value(sEntry + "ConnectionName") == xWan.sName)
            xWan.aEntry = db().values(sEntry);
    }
    xWan.sSection = xWan.aEntry["UciSection"];
    return xWan;
}

// Whether start-up configures it.
bool RandomLifeTest::isInUse(const Chain& xWan)
{
    return !xWan.sPpp.empty() || xWan.bDefault || !xWan.sPort.empty() ||
           xWan.sIp == "Device.IP.Interface.2." ||
           value(xWan.sIp + "IPv4Address.1.X_KORVEN_COM_Description").find("[MWAN") != std::string::npos;
}

void RandomLifeTest::step()
{
    const std::vector<Chain> aWans = chains();
    const size_t unKind = aWans.empty() ? 0 : below(26);
    if (unKind < 4)
        add();
    else if (unKind < 11)
        change(any(aWans));
    else if (unKind < 13)
        remove(any(aWans));
    else if (unKind < 16)
        changeBridges();
    else if (unKind < 18)
        changeGroup();
    else if (unKind < 19)
        changeRoutes();
    else if (unKind < 20)
        refuseBadValue(aWans);
    else if (unKind < 22)
        resendForm(aWans);
    else if (unKind < 24)
        addBeside(aWans);
    else if (unKind < 25)
        moveLanPort();
    else
        restart();
}

void RandomLifeTest::add()
{
    if (below(6) == 0) {
        const std::string sMode = oneOf({"ETH", "PTM"});
        const std::string sProto = oneOf({"DHCP", "PPPoE username=u password=p"});
        play("notify AUTOWAN_DIAGNOSTICS defaultroute=1 mode=" + sMode + " vlanid=" + oneOf({"", "7", "8"}) +
                 " proto=" + sProto,
             true);
        return;
    }
    if (below(5) == 0) {
        addAfterNameServer();
        return;
    }
    play(formOf(anyWan()), true);
}

// A static WAN's form may send its gateway's entry as a default route.
std::string RandomLifeTest::formOf(const requests::Wan& xWan)
{
    const std::string sGateway = "GatewayIPAddress=198.51.100.1";
    std::string sText = xWan.add();
    if (xWan.sKind == "Static" && below(2) == 0)
        sText.insert(sText.find(sGateway) + sGateway.size(), " DestIPAddress=0.0.0.0 DestSubnetMask=0.0.0.0");
    return sText;
}

// The relay takes a name server's or forwarding's add for a change, which would serve the request and leave
// an add after it unmade: such a request is refused whole. After a WAN's add it is served.
void RandomLifeTest::addAfterNameServer()
{
    const requests::Wan xWan = anyWan();
    const bool bLanVlan = below(4) == 0;
    // The host resolves a name of an instance that the request makes.
    std::vector<std::string> asNamed = {kLanInterface};
    if (!bLanVlan)
        asNamed.push_back("Device.IP.Interface." + xWan.sAlias);
    for (const Chain& xOther : chains())
        asNamed.push_back(xOther.sIp);
    const std::string sServer = " Enable=1 DNSServer=192.0.2." + fresh() + " Interface=";
    const std::string sDns =
        "add " + oneOf({"Device.DNS.Client.Server", "Device.DNS.Relay.Forwarding"}) + sServer;
    const std::string sAdd =
        bLanVlan
            ? "add Device.Ethernet.VLANTermination Enable=true LowerLayers=eth0_3 VLANID=" + fresh() + '\n'
            : formOf(xWan).substr(4);
    const std::string sOrigin = oneOf({"web\n", "host\n"});

    const std::string sRefused = sOrigin + sDns + any(asNamed) + '\n' + sAdd;
    m_sScenario += sRefused;
    const std::string sUci = gw.uciText();
    const std::string sDatabase = db().dump();
    EXPECT_EQ(run(sRefused).nResult, -1) << sRefused;
    EXPECT_EQ(gw.uciText(), sUci) << sRefused;
    EXPECT_EQ(db().dump(), sDatabase) << sRefused;
    // A routed WAN's own. A web delete of a bridged WAN leaves the name servers and forwardings that name it.
    if (!bLanVlan && xWan.sKind != "Bridged")
        play(sOrigin + sAdd + sDns + "Device.IP.Interface." + xWan.sAlias, true);
}

requests::Wan RandomLifeTest::anyWan()
{
    requests::Wan xWan = {oneOf({"DHCP", "Static", "PPP", "Bridged"}),
                          oneOf({requests::kEthernet, requests::kPtm, "EoA"}), oneOf({"", "7", "8"}),
                          oneOf({"", "", kDefault + "=true"}), 'w' + fresh()};
    if (xWan.sL1 == "EoA" && xWan.sVlan.empty() && xWan.sKind != "Bridged" && below(2) == 0)
        xWan.sL1 = xWan.sKind == "PPP" ? "PPPoA" : "IPoA";
    return xWan;
}

void RandomLifeTest::change(const Chain& xWan)
{
    const std::string sSet = oneOf({"web", "server"}) + " set ";
    const std::string sNames = " conn_ifname=" + xWan.sName + " connname=" + xWan.sSection;
    const size_t unKind = below(8);
    if (unKind == 0) {
        play(sSet + xWan.sIp + ' ' + kDefault + "=true");
    } else if (unKind == 1) {
        play("server set " + xWan.sIp + " MaxMTUSize=1" + fresh());
    } else if (unKind == 2 && !xWan.sVlan.empty()) {
        changeVlan(xWan);
    } else if (unKind == 3 && !xWan.isBridged()) {
        const std::string sMember = oneOf({"1", "2"});
        play("notify MWAN_INFO policy=FailOver conn_name=" + xWan.sSection +
             " mwan_id=1 member_id=" + sMember + " oper=" + oneOf({"1", "1", "0"}));
        play("notify MWAN_DEFWAN_CHANGE_REQ mwan_name=MWAN1 new_defwan_connname=" + xWan.sSection);
    } else if (unKind == 4 && gw.uciType(xWan.sSection) == "interface") {
        play("notify NETIFD_IPADDRESS_ADD" + sNames +
             " ipaddr=203.0.113.17 prefix=24 nexthop=203.0.113.1 dns1=192.0.2.1");
        EXPECT_EQ(value(xWan.sIp + "Status"), "Up");
    } else if (!xWan.sPpp.empty()) {
        play(sSet + xWan.sPpp + ' ' + oneOf({"Enable=false", "Enable=true", "Password=p" + fresh()}));
    } else if (xWan.sType == "Static") {
        play("web set " + xWan.sIp + "IPv4Address.1 IPAddress=198.51.100." + fresh());
    } else {
        play("notify NETIFD_IPADDRESS_DEL" + sNames);
    }
}

// Onto a VLAN that others use only where each has a device of its own.
void RandomLifeTest::changeVlan(const Chain& xWan)
{
    const std::string sVlanId = xWan.hasMacvlan() ? oneOf({"7", "8"}) : fresh();
    play("server set " + xWan.sVlan + " VLANID=" + sVlanId);
}

// The management server deletes every object of the chain, the web may leave the port to the library.
void RandomLifeTest::remove(const Chain& xWan)
{
    const bool bServer = below(3) == 0;
    std::string sRequest = bServer ? "server" : "web";
    Names asRoutes;
    for (const std::string& sPath : {xWan.sIp, xWan.sPpp, xWan.sVlan, xWan.sLink,
                                     bServer ? xWan.sPort : oneOf({xWan.sPort, ""}), xWan.sAtm})
        sRequest += sPath.empty() ? "" : "\n    delete " + sPath;
    // The objects that name the interface are the server's to delete too.
    const std::vector<std::string> asNaming = {"Device.DHCPv4.Client", kRoutes, "Device.DNS.Client.Server",
                                               "Device.DNS.Relay.Forwarding"};
    for (const std::string& sTable : bServer ? asNaming : std::vector<std::string>()) {
        for (const std::string& sPath : db().paths(sTable)) {
            if (value(sPath + "Interface") != xWan.sIp)
                continue;
            sRequest += "\n    delete " + sPath;
            // A static route's section is named by its instance, and runs until the next start as well.
            if (sTable == kRoutes)
                asRoutes.insert("route" + sPath.substr(kRoutes.size(), sPath.size() - kRoutes.size() - 1));
        }
    }
    play(sRequest);
    if (!bServer) {
        EXPECT_EQ(gw.uciType(xWan.sSection), "");
        return;
    }
    m_asStoredDeletes.merge(xWan.sections());
    m_asStoredDeletes.merge(asRoutes);
    if (!xWan.sAtm.empty())
        m_asStoredDeletes.insert(atmSection(xWan));
    // The default's successor is only stored, and takes the route at the next start.
    if (xWan.bDefault)
        restart();
}

void RandomLifeTest::changeBridges()
{
    const std::string sBridge = kBridges + oneOf({"1.", "2.", "3."});
    const bool bPrimary = sBridge == kBridges + "1.";
    if (!bPrimary && db().has(sBridge) && below(3) == 0) {
        play("web delete " + sBridge);
        return;
    }

    Names asMembers = bPrimary ? Names{"eth0_1"} : Names();
    for (const Chain& xWan : chains()) {
        if (xWan.isBridged() && asMembers.size() < 5 && below(2) == 0)
            asMembers.insert(xWan.sName);
    }
    const std::string sBridgeObject = sBridge + ' ' + kMembers + '=' + joined(asMembers);
    if (db().has(sBridge) || below(2) == 0) {
        play((db().has(sBridge) ? "web set " : "web add ") + sBridgeObject);
        return;
    }
    // A bridges page sends the link, interface and address on the new bridge as well, in any order but the
    // address's after its interface.
    const std::string sAlias = "b" + fresh();
    const std::string sNet = std::to_string(40 + std::stoi(sBridge.substr(kBridges.size())));
    std::vector<std::string> asObjects = {
        "add Device.Ethernet.Link Alias=" + sAlias + " Enable=true LowerLayers=" + sBridge,
        "add Device.IP.Interface Alias=" + sAlias + " Enable=true LowerLayers=Device.Ethernet.Link." +
            sAlias + "\n    add Device.IP.Interface." + sAlias +
            ".IPv4Address Enable=true IPAddress=192.168." + sNet + ".1 SubnetMask=255.255.255.0"};
    asObjects.insert(asObjects.begin() + static_cast<std::ptrdiff_t>(below(3)), "add " + sBridgeObject);
    std::string sRequest = oneOf({"web", "host"});
    for (const std::string& sObject : asObjects)
        sRequest += "\n    " + sObject;
    play(sRequest);
}

// MACVLAN is taken away only from connections that do not need it to be told apart.
void RandomLifeTest::changeGroup()
{
    Group& xGroup = m_aGroups[below(m_aGroups.size())];
    Names asCarriers;
    bool bShared = false;
    for (const Chain& xWan : chains())
        bShared = bShared ||
                  (xWan.pxGroup == &xGroup && !xWan.bRoutedAtm && !asCarriers.insert(xWan.carrier()).second);

    if (below(3) == 0 && !(xGroup.bMacvlan && bShared)) {
        xGroup.bMacvlan = !xGroup.bMacvlan;
        play("notify IFACE_REGISTRATION" + xGroup.record());
    } else {
        xGroup.bLink = !xGroup.bLink;
        play("notify WAN_MODE_CHANGE" + xGroup.record());
    }
}

void RandomLifeTest::changeRoutes()
{
    if (db().has(kRoutes + "office"))
        play("web delete " + kRoutes + "office");
    else
        play("web add " + kRoutes +
             " Alias=office DestIPAddress=10.2.0.0 DestSubnetMask=255.255.0.0 GatewayIPAddress=203.0.113.9");
}

// A value that is refused alone is refused beside a change that another handler decides, and nothing of the
// request is stored or applied.
void RandomLifeTest::refuseBadValue(const std::vector<Chain>& aWans)
{
    const Chain xWan = any(aWans);
    std::vector<std::string> asBad = {"set Device.IP.Interface.1.IPv4Address.1 IPAddress=",
                                      "set Device.IP.Interface.1.IPv4Address.1 SubnetMask=255.255.255.300",
                                      "set Device.IP. ULAPrefix=garbage",
                                      "set " + kRoutes + "1. Enable=false"};
    if (!xWan.sVlan.empty())
        asBad.push_back("set " + xWan.sVlan + " VLANID=" + oneOf({"0", "4095", "x"}));
    if (xWan.sType == "Static")
        asBad.push_back("set " + xWan.sIp + "IPv4Address.1 IPAddress=198.51.100.300");
    if (xWan.sType == "DHCP")
        asBad.push_back("set " + xWan.sIp + "IPv4Address.1 AddressingType=Static");
    for (const std::string& sServer : db().paths("Device.DNS.Client.Server"))
        asBad.push_back("set " + sServer + " DNSServer=192.0.2.300");
    const std::string sDecider = oneOf({"set " + kBridges + "1. " + kMembers + "=eth0_1,eth0_2",
                                        "set " + xWan.sIp + ' ' + kDefault + "=true",
                                        "add " + kRoutes +
                                            " Alias=lab DestIPAddress=10.7.0.0 DestSubnetMask=255.255.0.0 "
                                            "GatewayIPAddress=203.0.113.9"});

    const std::string sRequest = oneOf({"web", "host"}) + "\n    " + sDecider + "\n    " + any(asBad);
    m_sScenario += sRequest + '\n';
    const std::string sUci = gw.uciText();
    const std::string sDatabase = db().dump();
    EXPECT_NE(run(sRequest).nResult, 0) << sRequest;
    EXPECT_EQ(gw.uciText(), sUci) << sRequest;
    EXPECT_EQ(db().dump(), sDatabase) << sRequest;
}

// A household's page sends a whole form again with the values that it shows, as they are stored: it holds
// no bad value and changes nothing, so it is taken. The wizard's form has the LAN's address as well.
void RandomLifeTest::resendForm(const std::vector<Chain>& aWans)
{
    std::vector<Chain> aIpWans;
    std::ranges::copy_if(aWans, std::back_inserter(aIpWans), [](const Chain& xWan) {
        return xWan.sPpp.empty() && (xWan.sType == "Static" || xWan.sType == "DHCP");
    });
    if (aIpWans.empty())
        return;
    const std::string sWizard = below(2) == 0 ? ""
                                              : "\n    set " + kLanAddress +
                                                    " IPAddress=" + value(kLanAddress + "IPAddress") +
                                                    " SubnetMask=" + value(kLanAddress + "SubnetMask");
    play("web" + sWizard + wanForm(any(aIpWans)));
}

// As the page shows a WAN: a DHCP one with neither address nor gateway of its own.
std::string RandomLifeTest::wanForm(const Chain& xWan)
{
    const bool bStatic = xWan.sType == "Static";
    const std::string sAddress = xWan.sIp + "IPv4Address.1.";
    const auto fnStored = [&](const std::string& sPath, const std::string& sName) {
        return ' ' + sName + '=' + (bStatic ? value(sPath + sName) : "");
    };
    std::string sObjects = "\n    set " + sAddress + " AddressingType=" + value(sAddress + "AddressingType") +
                           fnStored(sAddress, "IPAddress") + fnStored(sAddress, "SubnetMask");
    for (const std::string& sEntry : db().paths(kRoutes)) {
        if (value(sEntry + "Interface") == xWan.sIp && value(sEntry + "StaticRoute") != "true")
            sObjects += "\n    set " + sEntry + " Enable=" + value(sEntry + "Enable") +
                        fnStored(sEntry, "GatewayIPAddress");
    }
    const std::string sDefault = "\n    set " + xWan.sIp + ' ' + kDefault + '=' + value(xWan.sIp + kDefault);
    return below(2) == 0 ? sDefault + sObjects : sObjects + sDefault;
}

// An object's values, but for the counts that the host keeps itself.
sim::Fields RandomLifeTest::ownValues(const std::string& sPath)
{
    sim::Fields aValues = db().values(sPath);
    std::erase_if(aValues,
                  [](const sim::Field& xField) { return xField.sName.ends_with("NumberOfEntries"); });
    return aValues;
}

// What a page shows of an object: the values that are stored.
Resent RandomLifeTest::stored(const std::string& sPath, const std::vector<std::string>& asNames)
{
    Resent xResent = {sPath, {}};
    for (const std::string& sName : asNames) {
        if (const std::string sValue = value(sPath + sName); !sValue.empty())
            xResent.aValues.push_back({sName, sValue});
    }
    return xResent;
}

// A page sends a new WAN, LAN VLAN or bridge with an object of another connection or bridge as it is stored,
// or, for a new default, with the old default's switch. The add reads and answers only its own objects, so
// the other keeps what it was sent. Only the request's deciding object is made: an add behind another one, or
// beside a bridge (which decides first), would be stored and never made, so the request is refused whole.
// A new bridge is served with the other bridges, wherever it stands.
void RandomLifeTest::addBeside(const std::vector<Chain>& aWans)
{
    std::string sAdd;
    // The bridge, the LAN VLAN's section or the WAN's IP interface.
    std::string sMade;
    const std::string sBridge = kBridges + oneOf({"2.", "3."});
    const bool bBridge = !db().has(sBridge) && below(4) == 0;
    bool bNewDefault = false;
    if (bBridge) {
        // Some of the LAN ports that are in no bridge.
        Names asFree = kLanPorts;
        for (const std::string& sPath : db().paths(kBridges)) {
            for (const std::string& sMember : membersOf(sPath))
                asFree.erase(sMember);
        }
        std::erase_if(asFree, [this](const std::string&) { return below(2) == 0; });
        sAdd = "add " + sBridge + ' ' + kMembers + '=' + joined(asFree);
        sMade = sBridge;
    } else if (below(4) == 0) {
        const std::string sVlanId = oneOf({"10", "20", "30"});
        sAdd = "add Device.Ethernet.VLANTermination Enable=true LowerLayers=eth0_3 VLANID=" + sVlanId;
        sMade = "eth0_3" + sVlanId;
    } else {
        const requests::Wan xWan = anyWan();
        bNewDefault = !xWan.sMore.empty();
        const std::string sText = formOf(xWan);
        for (const std::string_view sLine : sim::split(sText, '\n')) {
            if (sLine.starts_with("add "))
                sAdd += (sAdd.empty() ? "" : "\n    ") + std::string(sim::trim(sLine));
        }
        sMade = "Device.IP.Interface." + xWan.sAlias + '.';
    }

    std::vector<Resent> aOthers = {stored(kLanInterface, {"Enable"}),
                                   stored(kLanAddress, {"IPAddress", "SubnetMask"}),
                                   stored(kLanBridge, {kMembers})};
    for (const std::string& sRoute : db().paths(kRoutes)) {
        if (value(sRoute + "Alias") == "office")
            aOthers.push_back(stored(
                sRoute, {"Enable", "DestIPAddress", "DestSubnetMask", "GatewayIPAddress", "Interface"}));
    }
    if (!aWans.empty()) {
        const Chain xWan = any(aWans);
        aOthers.push_back(stored(xWan.sIp, {kDefault}));
        if (bNewDefault && xWan.bDefault)
            aOthers.back().aValues = sim::fields(kDefault + "=false");
    }
    const Resent xOther = any(aOthers);
    if (xOther.aValues.empty())
        return;

    const bool bAddFirst = below(2) == 0;
    const std::string sRequest =
        oneOf({"web", "host"}) + "\n    " +
        (bAddFirst ? sAdd + "\n    " + xOther.statement() : xOther.statement() + "\n    " + sAdd);
    m_sScenario += sRequest + '\n';
    const std::string sUci = gw.uciText();
    const std::string sDatabase = db().dump();
    sim::Fields aExpected = ownValues(xOther.sPath);
    const sim::Outcome xOutcome = run(sRequest);
    if (!bBridge && (!bAddFirst || xOther.sPath == kLanBridge)) {
        EXPECT_EQ(xOutcome.nResult, -1) << xOutcome;
        EXPECT_THAT(xOutcome.sentIds(), testing::IsEmpty());
        EXPECT_EQ(gw.uciText(), sUci);
        EXPECT_EQ(db().dump(), sDatabase);
        return;
    }

    const bool bRefused = !bBridge && xOutcome.nResult <= -253 && xOutcome.nResult >= -255;
    EXPECT_TRUE(xOutcome.nResult == 0 || bRefused) << xOutcome;
    if (xOutcome.nResult != 0)
        return;
    for (sim::Field& xField : aExpected) {
        if (xOther.aValues.has(xField.sName))
            xField.sValue = xOther.aValues[xField.sName];
    }
    EXPECT_EQ(ownValues(xOther.sPath), aExpected) << xOther.sPath;
    // Made, not only stored.
    if (bBridge) {
        EXPECT_THAT(db().has(sMade) ? value(sMade + "X_KORVEN_COM_Name") : "",
                    testing::MatchesRegex("br-lan[0-9]+"));
    } else if (sMade.starts_with("eth0_")) {
        EXPECT_EQ(gw.uciType(sMade), "interface");
    } else {
        EXPECT_EQ(db().has(sMade) ? value(sMade + "X_KORVEN_COM_UpStream") : "", "true");
    }
}

// A bridges page moves a LAN port between the LAN bridge and another bridge, and sends both lists in one
// form. The LAN bridge keeps its first port, with which the other steps send it.
void RandomLifeTest::moveLanPort()
{
    std::vector<std::string> asBridges = db().paths(kBridges);
    std::erase(asBridges, kLanBridge);
    if (asBridges.empty())
        return;
    const std::string sOther = any(asBridges);
    std::array<Names, 2> aLists = {membersOf(kLanBridge), membersOf(sOther)};
    std::vector<std::pair<std::string, size_t>> aMoves;
    for (const size_t unFrom : {0, 1}) {
        for (const std::string& sMember : aLists[unFrom]) {
            if (kLanPorts.contains(sMember) && sMember != "eth0_1")
                aMoves.emplace_back(sMember, unFrom);
        }
    }
    if (aMoves.empty())
        return;
    const auto [sPort, unFrom] = any(aMoves);
    aLists[unFrom].erase(sPort);
    aLists[1 - unFrom].insert(sPort);
    const std::array<std::string, 2> asSets = {"set " + kLanBridge + ' ' + kMembers + '=' + joined(aLists[0]),
                                               "set " + sOther + ' ' + kMembers + '=' + joined(aLists[1])};
    const size_t unFirst = below(2);
    play(oneOf({"web", "host"}) + "\n    " + asSets[unFirst] + "\n    " + asSets[1 - unFirst]);
}

// The sections with their options, but for what start-up is known to write differently.
Sections RandomLifeTest::sectionsToRestore()
{
    const std::vector<Chain> aWans = chains();
    Names asNeeded;
    Names asIdleMembers;
    Names asBridged;
    for (const Chain& xWan : aWans) {
        if (xWan.canRun() && isInUse(xWan))
            asNeeded.merge(xWan.sections());
        else
            asIdleMembers.insert(xWan.sName);
        if (xWan.isBridged())
            asBridged.merge(xWan.sections());
    }

    Sections aSections;
    for (const auto& [sName, sType, aOptions] : gw.uciSections()) {
        const auto fnOwns = [&sName = sName](const Chain& xWan) { return xWan.sections().contains(sName); };
        if (!asNeeded.contains(sName) && std::ranges::any_of(aWans, fnOwns))
            continue;
        // A deleted connection's section runs until the next start, also under a connection that has taken
        // its name since: that start writes it anew.
        const auto fnHasAtm = [&sName = sName](const Chain& xWan) {
            return !xWan.sAtm.empty() && atmSection(xWan) == sName;
        };
        if (m_asStoredDeletes.contains(sName) && std::ranges::none_of(aWans, fnHasAtm))
            continue;
        // Without a default WAN a route takes whichever interface is the last.
        if (sType == "route" && std::ranges::none_of(aWans, &Chain::bDefault))
            continue;
        Names& asOptions = aSections[sName] = {sType};
        for (const sim::Field& xOption : aOptions) {
            // A bridged WAN starts with a MAC address for the bridge that it is in by then.
            if (asBridged.contains(sName) && xOption.sName == "macaddr")
                continue;
            for (const std::string& sWord : namesIn(xOption.sValue, ' ')) {
                if (!sName.starts_with("lan") || !asIdleMembers.contains(sWord))
                    asOptions.insert(xOption.sName + '=' + sWord);
            }
        }
    }
    return aSections;
}

// Restarts the gateway with the groups as they are, and what a host does then.
std::string RandomLifeTest::restartScenario()
{
    std::string sGroups;
    for (const std::string sPort : {"1", "2", "3", "4"})
        sGroups += " Type=LAN Enable=true LinkEnable=true Mode=ETH Ifname=eth0_" + sPort +
                   " L1ObjectName=Device.Ethernet.Interface." + sPort + '.';
    for (const Group& xGroup : m_aGroups)
        sGroups += xGroup.record();
    return "restart\ninit\nnotify IFACE_REGISTRATION" + sGroups + "\nwrite /tmp/init_done" +
           (db().paths("Device.ATM.Link").empty() ? "" : "\nnotify ATM_IFACE_CREATE");
}

void RandomLifeTest::restart()
{
    play(restartScenario());
    m_asStoredDeletes.clear();
}

std::string textOf(const Sections& aSections)
{
    std::string sText;
    for (const auto& [sName, asOptions] : aSections) {
        for (const std::string& sOption : asOptions)
            sText += sName + ' ' + sOption + '\n';
    }
    return sText;
}

Names namesOf(const Sections& aSections)
{
    Names asNames;
    for (const auto& [sName, asOptions] : aSections)
        asNames.insert(sName);
    return asNames;
}

// Tried on a copy of the gateway, so that the life goes on as if it had not been.
void RandomLifeTest::checkRestart()
{
    const Sections aBefore = sectionsToRestore();
    const std::string sScenario = restartScenario();
    const std::string sAfter = gw.probeCopy([&](sim::Gateway&) {
        // Failures here would be the copy's, so they are told as lines that begin with "!".
        std::ostringstream xProblems;
        if (const sim::Outcome xOutcome = run(sScenario); xOutcome.nResult != 0)
            xProblems << "! a restart ends with " << xOutcome << '\n';
        for (const std::string& sError : gw.takeReplyErrors())
            xProblems << "! a reply could not be stored: " << sError << '\n';
        return xProblems.str() + textOf(sectionsToRestore());
    });

    Sections aAfter;
    for (const std::string_view sLine : sim::split(sAfter, '\n')) {
        if (sLine.starts_with('!'))
            ADD_FAILURE() << sLine;
        else if (const size_t unBlank = sLine.find(' '); unBlank != std::string_view::npos)
            aAfter[std::string(sLine.substr(0, unBlank))].emplace(sLine.substr(unBlank + 1));
    }
    EXPECT_EQ(namesOf(aAfter), namesOf(aBefore)) << "sections after a restart";
    for (const auto& [sName, asOptions] : aBefore) {
        if (aAfter.contains(sName)) {
            EXPECT_EQ(aAfter[sName], asOptions) << sName << " after a restart";
        }
    }
    if (HasFailure())
        m_sScenario += sScenario + '\n';
}

void RandomLifeTest::check()
{
    checkReferences();
    checkLan();
    if (HasFailure())
        return;

    const std::vector<Chain> aWans = chains();
    EXPECT_LE(std::ranges::count_if(aWans, &Chain::bDefault), 1);
    // One entry for each connection, and the entries of stored deletes only until the next start.
    Names asEntryNames;
    Names asEntrySections;
    for (const std::string& sEntry : db().paths(kHardware + "WANConnection")) {
        const std::string sName = value(sEntry + "ConnectionName");
        const std::string sSection = value(sEntry + "UciSection");
        EXPECT_TRUE(asEntryNames.insert(sName).second) << sEntry << " has the name of another entry";
        EXPECT_TRUE(asEntrySections.insert(sSection).second) << sEntry << " has the section of another entry";
        EXPECT_TRUE(std::ranges::any_of(aWans, [&sName](const Chain& xWan) { return xWan.sName == sName; }) ||
                    m_asStoredDeletes.contains(sSection))
            << sEntry << " belongs to no connection";
    }
    Names asOwned;
    for (const Chain& xWan : aWans) {
        SCOPED_TRACE(xWan.sIp);
        checkDefaultRoute(xWan);
        checkNames(xWan);
        asOwned.merge(xWan.sections());
    }
    for (const std::string& sName : gw.uciNames()) {
        EXPECT_TRUE(asOwned.contains(sName) || m_asStoredDeletes.contains(sName) ||
                    sName.starts_with("iface_") || sName.starts_with("lan") || sName.starts_with("eth0_") ||
                    sName.starts_with("route") || sName == "loopback")
            << sName << " belongs to no connection";
    }
    for (const std::string& sBridge : db().paths(kBridges))
        checkBridge(sBridge, aWans);
    // A WAN's own entry is no route of its own, which would follow the default to another connection.
    for (const auto& [sName, sType, aOptions] : gw.uciSections()) {
        EXPECT_TRUE(sType != "route" || aOptions["target"] == "10.2.0.0") << sName;
    }
    if (!HasFailure())
        checkRestart();
}

void RandomLifeTest::checkDefaultRoute(const Chain& xWan)
{
    const sim::Fields aSection = gw.uci(xWan.sSection);
    // A deleted connection's section that a new one has taken is the deleted one's until the next start.
    if (m_asStoredDeletes.contains(xWan.sSection))
        return;
    // One that is not in use may run until its next start.
    if (isInUse(xWan) || !xWan.canRun()) {
        EXPECT_EQ(!aSection.empty(), xWan.canRun());
    }

    if (!xWan.bDefault) {
        EXPECT_NE(aSection["metric"], "0");
    } else if (xWan.canRun() && !xWan.isBridged()) {
        EXPECT_EQ(aSection["metric"], "0");
    }
}

void RandomLifeTest::checkNames(const Chain& xWan)
{
    ASSERT_NE(xWan.sSection, "") << "no entry has the name " << xWan.sName;
    if (xWan.sType == "X_KORVEN_COM_PPPoA")
        return;

    const std::string sDevice = xWan.device();
    EXPECT_EQ(xWan.sName, xWan.sPpp.empty() ? sDevice : "pppoe-" + xWan.sSection);
    EXPECT_EQ(xWan.aEntry["ConnInterfaceName"], sDevice);
    for (const auto& [sPath, sName] :
         {std::pair{xWan.sLink, sDevice}, {xWan.sPort, sDevice}, {xWan.sVlan, xWan.carrier()}})
        EXPECT_EQ(sPath.empty() ? sName : value(sPath + "Name"), sName) << sPath;

    if (gw.uciType(xWan.sSection).empty() || m_asStoredDeletes.contains(xWan.sSection))
        return;
    EXPECT_EQ(gw.uci(xWan.sSection)["ifname"], sDevice);
    if (xWan.sType == "Static") {
        EXPECT_EQ(gw.uci(xWan.sSection)["gateway"], "198.51.100.1");
    }
    EXPECT_THAT(gw.uciNames(), testing::IsSupersetOf(xWan.sections()));
}

void RandomLifeTest::checkReferences()
{
    EXPECT_THAT(danglingReferences(), testing::IsEmpty());
}

// Other connections' adds come with the LAN's objects as stored, and leave them as they are.
void RandomLifeTest::checkLan()
{
    EXPECT_EQ(value(kLanInterface + "Name"), "br-lan");
    EXPECT_NE(value(kLanInterface + "X_KORVEN_COM_UpStream"), "true");
    EXPECT_EQ(value(kLanAddress + "X_KORVEN_COM_Description"), "BR-LAN, Proto: Static");
    EXPECT_EQ(value(kLanBridge + "X_KORVEN_COM_Name"), "br-lan");
    for (const std::string& sRoute : db().paths(kRoutes)) {
        if (value(sRoute + "Alias") == "office") {
            EXPECT_EQ(value(sRoute + "StaticRoute"), "true");
        }
    }
}

void RandomLifeTest::checkBridge(const std::string& sBridge, const std::vector<Chain>& aWans)
{
    SCOPED_TRACE(sBridge);
    const std::string sIfname = value(sBridge + "X_KORVEN_COM_Name");
    const Names asMembers = membersOf(sBridge);
    Names asPorts;
    for (const std::string& sPort : db().paths(sBridge + "Port"))
        asPorts.insert(value(sPort + "Name"));
    asPorts.erase(sIfname);
    EXPECT_EQ(asPorts, asMembers);
    // One interface bears its name, and the section has that interface's address.
    const std::vector<std::string> asInterfaces = pathsNamed("Device.IP.Interface", sIfname);
    ASSERT_EQ(asInterfaces.size(), 1U) << sIfname;
    EXPECT_EQ(gw.uci(sIfname.substr(3))["ipaddr"], value(asInterfaces[0] + "IPv4Address.1.IPAddress"));

    // A WAN whose link is down may stay in the section.
    Names asExpected;
    Names asWritten = namesIn(gw.uci(sIfname.substr(3))["ifname"], ' ');
    std::ranges::copy_if(asMembers, std::inserter(asExpected, asExpected.end()),
                         [](const std::string& sName) { return sName.starts_with("eth0_"); });
    for (const Chain& xWan : aWans) {
        if (!xWan.sPort.starts_with(sBridge))
            continue;
        asExpected.insert(xWan.sName);
        if (!xWan.canRun())
            asWritten.insert(xWan.sName);
    }
    EXPECT_EQ(asMembers, asExpected);
    EXPECT_EQ(asWritten, asExpected);
}

TEST_P(RandomLifeTest, KeepsTheGatewaySound)
{
    live();
}

unsigned fromEnvironment(const char* psName, unsigned unOtherwise)
{
    const char* psValue = std::getenv(psName);
    return psValue != nullptr ? static_cast<unsigned>(std::stoul(psValue)) : unOtherwise;
}

const unsigned kFirstSeed = fromEnvironment("SL_FIRST_SEED", 0);
INSTANTIATE_TEST_SUITE_P(Seeds, RandomLifeTest,
                         testing::Range(kFirstSeed, kFirstSeed + fromEnvironment("SL_LIVES", 8)));

} // namespace
