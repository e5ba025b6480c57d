// The rules by which the simulated host reads its database and stores replies.
#include "host/errors.h"
#include "host/reply.h"
#include "host/rings.h"
#include "platform/nurb.h"
#include "support/gateway_test.h"

namespace {

using sim::fields;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Reads here go through the host's callback table, while replies go straight to the database
// through applyReply(), with no request around them.
class SimDatabaseTest : public GatewayTest {
protected:
    // The arguments are a path, an option and then pairs of a name and a value. A further path
    // begins the next group.
    template <class... Arguments>
    sim::Records read(int nExpected, Arguments... xArguments)
    {
        ObjList* pxList = sim::toList(sim::Records());
        xDbReadStatus xStatus = {};
        // The callback finds the end of its arguments by the null pointer, which is added here so
        // that callers leave it out. EXPECT rather than ASSERT lets a wrong result still reach
        // take(), which frees the list.
        EXPECT_EQ(sim::hostCallbacks()->pfGetValueFromDb(pxList, &xStatus, xArguments...,
                                                         static_cast<const char*>(nullptr)),
                  nExpected);
        return take(pxList);
    }

    // Takes over the list: pxList must not be used after this call, as its head is freed too.
    static sim::Records take(ObjList* pxList)
    {
        sim::Records aObjects = sim::toRecords(pxList);
        // The records must have been built before this, since it frees the nodes they are read
        // from.
        zoba_delObj(pxList, SOPT_OBJVALUE, ZOBA_FREE_HEAD);
        return aObjects;
    }

    static std::vector<std::string> pathsOf(const sim::Records& aObjects)
    {
        std::vector<std::string> asPaths;
        for (const sim::Record& xObject : aObjects)
            asPaths.push_back(xObject.sPath);
        return asPaths;
    }

    // Gives one message for a statement that could not be applied, so an empty result means that
    // the whole reply was stored.
    std::vector<std::string> apply(std::string_view sReply)
    {
        return sim::applyReply(db(), sim::records(sReply));
    }
};

TEST_F(SimDatabaseTest, SubtreesComeParentFirstAndGroupAfterGroup)
{
    // Instance 10 begins with the same characters as instance 1. It must stay out of the result
    // below, so a path is matched by whole parts and not as a plain prefix.
    run("store Device.IP.Interface.10 Name=other");
    // The first path lacks its final dot and the second has it; both are found, and the objects
    // come back with the dot.
    const sim::Records aFound =
        read(0, "Device.IP.Interface.1", SOPT_OBJVALUE, "Name", "__st__", "Device.DNS.Relay.", SOPT_OBJVALUE);
    ASSERT_THAT(pathsOf(aFound), ElementsAre("Device.IP.Interface.1.", "Device.IP.Interface.1.IPv4Address.1.",
                                             "Device.IP.Interface.1.Stats.", "Device.DNS.Relay."));
    EXPECT_EQ(aFound[1].unOid, 32);
    EXPECT_EQ(aFound[1].aValues.find("IPAddress")->unId, 36);
    // The count was not asked for: naming a parameter does not narrow the values of a subtree
    // read.
    EXPECT_THAT(aFound[0].aValues, HasFields("Name=br-lan IPv4AddressNumberOfEntries=1"));

    // With this switched off, paths come back without the dot even though the request has one.
    gw.platform().bFinalDots = false;
    EXPECT_THAT(pathsOf(read(0, "Device.DNS.Relay.", SOPT_OBJVALUE)), ElementsAre("Device.DNS.Relay"));
}

TEST_F(SimDatabaseTest, SearchesGiveNoChildrenAndOnlyWhatWasAskedFor)
{
    // With __st__ in the value's place nothing is filtered by value, so the three interfaces all
    // match.
    const sim::Records aNames = read(0, "Device.IP.Interface.", SOPT_SEARCH, "Name", "__st__");
    ASSERT_EQ(aNames.size(), 3U);
    // The whole value list is compared, so a value that was not asked for would fail here.
    EXPECT_EQ(aNames[2].aValues, fields("Name=lo"));

    // A value that looks like a path does not start a group.
    const sim::Records aMatched =
        read(0, "Device.IP.Interface", SOPT_SEARCH, "LowerLayers", "Device.Ethernet.Link.2.");
    ASSERT_THAT(pathsOf(aMatched), ElementsAre("Device.IP.Interface.2."));
    // A search by value also returns values that the request does not name, here Name and Enable.
    EXPECT_THAT(aMatched[0].aValues, HasFields("Name=eth1 Enable=true"));

    // The star stands for an instance number. Interface 2 is missing because it has no address
    // whose AddressingType is Static.
    EXPECT_THAT(
        pathsOf(read(0, "Device.IP.Interface.*.IPv4Address.", SOPT_SEARCH, "AddressingType", "Static")),
        ElementsAre("Device.IP.Interface.1.IPv4Address.1.", "Device.IP.Interface.3.IPv4Address.1."));
}

TEST_F(SimDatabaseTest, OnlyAnEmptyPathOrAFaultFailsARead)
{
    // A missing instance, an unknown object, a doubled dot and a name that is no path are all
    // answered with success and no objects.
    for (const char* psPath :
         {"Device.IP.Interface.9.", "Device.Unknown.", "Device.IP.Interface.1..", "eth1"})
        EXPECT_THAT(read(0, psPath, SOPT_OBJVALUE), IsEmpty()) << psPath;
    EXPECT_THAT(read(-1, "", SOPT_OBJVALUE), IsEmpty());

    // The count starts at this call, not at the five reads above. The first read passes, the
    // second returns -1, and the third works again, so the fault strikes once.
    gw.platform().xReads.failAt(2);
    read(0, "Device.IP.", SOPT_OBJVALUE);
    EXPECT_FALSE(gw.platform().xReads.fired());
    EXPECT_THAT(read(-1, "Device.IP.", SOPT_OBJVALUE), IsEmpty());
    read(0, "Device.IP.", SOPT_OBJVALUE);
    EXPECT_TRUE(gw.platform().xReads.fired());
}

TEST_F(SimDatabaseTest, AMessageIsFilledAndItsInstancesCountByPosition)
{
    // Interface 3 is listed before interface 1 on purpose, so that position and instance number
    // differ.
    xNurbMsg xMsg = {
        SL_OP_GET,
        SOPT_OBJVALUE,
        4,
        1,
        0,
        sim::toList(sim::Records{{"Device.IP.Interface.3.", OBJ_GET}, {"Device.IP.Interface.1", OBJ_GET}})};
    ASSERT_EQ(nurb_getValue(&xMsg), 0);
    char sAddress[MAX_VALUE_SIZE] = "";
    // Asks for parameter 36 of the second object with OID 32. That is the address of interface 1,
    // because interface 3 and its address come first.
    EXPECT_EQ(zoba_getValue(xMsg.pxObjList, 32, 2, 36, sAddress), 0);
    EXPECT_STREQ(sAddress, "192.168.1.1");
    // The message holds two addresses, so a third position is an error.
    EXPECT_NE(zoba_getValue(xMsg.pxObjList, 32, 3, 36, sAddress), 0);
    // Three objects for each interface: itself, its address and its Stats.
    EXPECT_EQ(take(xMsg.pxObjList).size(), 6U);
}

TEST_F(SimDatabaseTest, AliasesReachObjectsLaterInTheReply)
{
    // The first line uses the alias new before the second defines it, and the second does the same
    // with below. Names must therefore be settled across the whole reply before a path is looked
    // up.
    EXPECT_THAT(apply(R"(
        add Device.IP.Interface.new.IPv4Address IPAddress=10.0.0.1 IPAddress=10.0.0.2
        add Device.IP.Interface. Alias=new LowerLayers=Device.Ethernet.Link.below
        add Device.Ethernet.Link Alias=below LowerLayers=Device.Ethernet.Interface.5)"),
                IsEmpty());
    // Three interfaces and two links exist at first, so new becomes 4 and below becomes 3. A
    // resolved alias ends in a dot, while the plain path checked next stays as it was written.
    EXPECT_EQ(value("Device.IP.Interface.4.LowerLayers"), "Device.Ethernet.Link.3.");
    EXPECT_EQ(value("Device.Ethernet.Link.3.LowerLayers"), "Device.Ethernet.Interface.5");
    // Of two values with the same name the later one wins. AddressingType was not in the reply and
    // comes from the defaults.
    EXPECT_THAT(db().values("Device.IP.Interface.4.IPv4Address.1"),
                HasFields("IPAddress=10.0.0.2 AddressingType=Static"));
}

TEST_F(SimDatabaseTest, TheNextInstanceFollowsTheHighestOnePresent)
{
    // The second delete names an address that went with its interface one line earlier, and that
    // is not reported.
    EXPECT_THAT(apply(R"(
        delete Device.IP.Interface.2
        delete Device.IP.Interface.2.IPv4Address.1
        add Device.IP.Interface
        add Device.DNS.Relay.Forwarding)"),
                IsEmpty());
    // The freed number 2 is not used again: the highest instance is 3, so the new one is 4.
    EXPECT_THAT(db().paths("Device.IP.Interface"),
                ElementsAre("Device.IP.Interface.1.", "Device.IP.Interface.3.", "Device.IP.Interface.4."));
    EXPECT_EQ(value("Device.IP.InterfaceNumberOfEntries"), "3");
    // The counter's name cannot be built from the table's name: Forwarding is counted by
    // ForwardNumberOfEntries.
    EXPECT_EQ(value("Device.DNS.Relay.ForwardNumberOfEntries"), "1");
}

TEST_F(SimDatabaseTest, WhatCannotBeAppliedIsReported)
{
    const std::pair<const char*, const char*> aCases[] = {
        {"set '' Enable=true", "no name"},
        {"set Device.IP.Interface.9 Enable=true", "no such object"},
        {"delete Device.IP.Interface.9", "no such object"},
        {"add Device.IP.Interface.ghost.IPv4Address", "no such object"},
        {"add Device.IP.Interface.2", "exists already"},
        {"delete Device.IP", "not an instance"},
        {"set Device.IP Colour=red", "no parameter Colour"},
        {"set Device.IP InterfaceNumberOfEntries=9", "counted by the host"},
        {"set Device.IP.Interface.3 LowerLayers=Device.Ethernet.Link.ghost.", "Link.ghost"},
    };
    // ElementsAre with one matcher also demands that a bad statement gives exactly one message.
    for (const auto& [psReply, psReason] : aCases)
        EXPECT_THAT(apply(psReply), ElementsAre(HasSubstr(psReason))) << psReply;
}

TEST_F(SimDatabaseTest, ADumpLoadsAgainAndABadLineIsNamed)
{
    // The space in the value has to survive both dump() and load().
    run("store Device.PPP.Interface.7.PPPoE ServiceName='two words'");
    sim::Database xCopy;
    xCopy.load(db().dump());
    EXPECT_EQ(xCopy.value("Device.PPP.Interface.7.PPPoE.ServiceName"), "two words");
    EXPECT_EQ(xCopy.dump(), db().dump());

    EXPECT_THAT([&] { xCopy.load("# comment\nDevice.IP.Interface.Name x", "my.db"); },
                testing::ThrowsMessage<sim::Error>(HasSubstr("my.db:2: an instance number is missing")));
}

TEST_F(SimDatabaseTest, WithoutDefaultsOnlyStoredValuesAreThereAndARestartEmptiesFlaggedOnes)
{
    loadFactory(false);
    // Status has no stored value and reads as empty, where the object would otherwise show a
    // default.
    EXPECT_THAT(db().values("Device.IP.Interface.1.IPv4Address.1"),
                HasFields("IPAddress=192.168.1.1 AddressingType=Static Status="));
    EXPECT_EQ(value("Device.IP.Interface.1.MaxMTUSize"), "");
    // Counters are still worked out by the host, as they are not defaults.
    EXPECT_EQ(value("Device.IP.InterfaceNumberOfEntries"), "3");

    EXPECT_THAT(apply("add Device.PPP.Interface\nset Device.IP.Interface.2 Status=Up"), IsEmpty());
    EXPECT_THAT(db().values("Device.PPP.Interface.1"), HasFields("Enable= MaxMRUSize= ConnectionStatus="));
    // The flag belongs to one parameter of one object. The value Up stays until forgetVolatile()
    // empties it.
    db().at("Device.IP.Interface.2").setVolatile("Status", true);
    db().forgetVolatile();
    EXPECT_EQ(value("Device.IP.Interface.2.Status"), "");

    // The copy is made without defaults like its source, so that the two dumps can be equal.
    sim::Database xCopy(false);
    xCopy.load(db().dump());
    EXPECT_EQ(xCopy.dump(), db().dump());
}

} // namespace
