// How the simulated host makes requests, seen by a stand-in for the library, and the simulated machine.
#include "common/os.h"
#include "host/errors.h"
#include "host/rings.h"
#include "platform/zoba.h"
#include "support/gateway_test.h"

namespace {

using sim::fields;
using testing::ElementsAre;

// The entry that serve() installs captures nothing, so it finds the test's function here.
std::function<int(xSlRequest&)> g_fnService;

class SimHostTest : public GatewayTest {
protected:
    // The function's return value becomes the result of the request. It runs again for follow-up
    // requests, so it has to tell them apart by unOps where that matters.
    void serve(std::function<int(xSlRequest&)> fnService)
    {
        g_fnService = std::move(fnService);
        gw.setEntry([](xSlHostCtx*, xSlRequest* pxRequest) { pxRequest->nResult = g_fnService(*pxRequest); });
    }

    // Sends one notification from inside a running request. The parameter list stays the sender's
    // and is freed once the callback has returned.
    static void send(uint32_t unId)
    {
        xNotifyMsg xMsg = {unId, 0, sim::toList(fields("event=on"))};
        sim::hostCallbacks()->pfSendNotify(&xMsg, 1);
        zoba_delParam(xMsg.pxParamList, SOPT_OBJVALUE);
    }
};

TEST_F(SimHostTest, AnAddNamesAnEmptyInstanceThatOnlySuccessKeeps)
{
    // The interface refers to alias b before the next line defines it, and the delete shares the
    // request with both adds.
    const char* psRequest = "web add Device.IP.Interface Alias=a Name=x LowerLayers=Device.Ethernet.Link.b\n"
                            "add Device.Ethernet.Link Alias=b\n"
                            "delete Device.IP.Interface.3";
    // Captured by reference, so one service first refuses the request and later accepts it.
    int nResult = -1;
    serve([&](xSlRequest& xRequest) {
        const sim::Record xFirst = sim::toRecords(xRequest.pxObjList).front();
        // The new instance has its number, 4 after the three present, before the library is
        // called.
        EXPECT_EQ(xFirst.sPath, "Device.IP.Interface.4.");
        EXPECT_EQ(xFirst.unOid, 11);
        EXPECT_EQ(xFirst.aValues["LowerLayers"], "Device.Ethernet.Link.3.");
        EXPECT_EQ(xFirst.aValues.back().unId, 20);
        // The request carries Name=x, but the database has just the empty instance so far, and the
        // delete has not happened either.
        EXPECT_EQ(value("Device.IP.Interface.4.Name"), "");
        EXPECT_TRUE(db().has("Device.IP.Interface.3"));
        return nResult;
    });

    const std::string sBefore = db().dump();
    // After a failure the empty instances are taken out again, which the equal dumps prove.
    EXPECT_EQ(run(psRequest).nResult, -1);
    EXPECT_EQ(db().dump(), sBefore);

    nResult = 0;
    // The same text gets the number 4 again, because the refused request left no instance behind.
    run(psRequest);
    EXPECT_EQ(value("Device.IP.Interface.4.Name"), "x");
    EXPECT_FALSE(db().has("Device.IP.Interface.3"));
}

TEST_F(SimHostTest, TheServersChangeIsComparedThenStoredThenActivated)
{
    // Notes for each call how many objects came and which name was stored at that moment, so the
    // order of comparing and storing can be read from it.
    std::vector<std::string> asSeen;
    serve([&](xSlRequest& xRequest) {
        const std::vector<ObjList*> apxObjects = sim::objectsOf(xRequest.pxObjList);
        asSeen.push_back(std::to_string(apxObjects.size()) + " objects, " +
                         value("Device.IP.Interface.2.Name"));
        // Checked in both calls: the object to be deleted is still there while the change is
        // activated.
        EXPECT_TRUE(db().has("Device.PTM.Link.1"));
        // The service marks the first object as needing activation, directly in the list it was
        // given.
        apxObjects[0]->unObjOper |= NEED_ACTIVATE;
        // The comparing call gets 10, which is not 0 and yet does not end the change. The
        // activating call has both bits set and gets 0.
        return xRequest.unOps == (SL_OP_MODIFY | SL_OP_ACTIVATE) ? 0 : 10;
    });
    const sim::Outcome xOutcome = run(R"(server
        set Device.IP.Interface.2 Name=changed
        set Device.IP.Interface.1 Name=br-lan
        delete Device.PTM.Link.1)");
    // The first call sees the old name and three objects, the second the new name and two.
    // Interface 1 was already called br-lan, so setting that name changes nothing.
    EXPECT_THAT(asSeen, ElementsAre("3 objects, eth1", "2 objects, changed"));
    EXPECT_EQ(xOutcome.nCompared, 10);
    EXPECT_EQ(xOutcome.nResult, 0);
    EXPECT_FALSE(db().has("Device.PTM.Link.1"));
}

TEST_F(SimHostTest, SubscribedNotificationsComeBackAfterTheReplyIsStored)
{
    // Serves two kinds of request: the notification that comes back, and before it the init that
    // sends it.
    serve([&](xSlRequest& xRequest) {
        if (xRequest.unOps == SL_OP_NOTIFY)
            return value("Device.IP.Interface.2.Status") == "Up" ? 0 : -1;
        // This reply is stored although the init returns -1.
        xRequest.pxObjList = sim::toList(sim::records("set Device.IP.Interface.2 Status=Up"));
        send(NOTIFY_WAN_UP);
        send(NOTIFY_TAVIK_LED_SET);
        return -1;
    });
    // Two notifications are sent but one follow-up request comes. Its result is 0 just when it
    // finds Status=Up, so the reply must have been stored before it ran.
    const sim::Outcome xOutcome = gw.init();
    EXPECT_THAT(xOutcome.sentIds(), ElementsAre(NOTIFY_WAN_UP, NOTIFY_TAVIK_LED_SET));
    ASSERT_EQ(xOutcome.aFollowUps.size(), 1U);
    EXPECT_EQ(xOutcome.aFollowUps[0].nResult, 0);
}

TEST_F(SimHostTest, ARestartForgetsWhatWasOnlyInMemory)
{
    const std::string sBefore = db().dump();
    // One added object carries FLAG_BOOKKEEPING and the other does not; neither may outlast the
    // restart.
    serve([](xSlRequest& xRequest) {
        xRequest.pxObjList = sim::toList(sim::Records{{"Device.IP.Interface.", OBJ_ADD, {}, FLAG_BOOKKEEPING},
                                                      {"Device.X_KORVEN_COM_NwHardware.WANGroup.", OBJ_ADD}});
        // The simulated machine acts on this command: the 3 after -c becomes the number in nas3.
        os::runShell("/usr/sbin/br2684ctl -b -p 1 -c 3 -e 0");
        return 0;
    });
    run("init\nwrite /tmp/init_done");
    // Without this check the comparison after the restart would also pass if nothing had been
    // added.
    EXPECT_NE(db().dump(), sBefore);
    EXPECT_TRUE(os::hasInterface("nas3"));

    gw.restart();
    EXPECT_EQ(db().dump(), sBefore);
    EXPECT_FALSE(os::hasInterface("nas3"));
    EXPECT_FALSE(os::exists("/tmp/init_done"));
}

TEST_F(SimHostTest, AProbeWorksOnACopyAndLeavesTheGatewayAsItWas)
{
    run("boot\nwrite /tmp/resolv.conf.auto 'nameserver 192.0.2.1'\nwrite /etc/note before");
    // The target is an absolute path, so in the copy it must lead to the copy's file and not back
    // to this gateway's.
    os::runShell("ln -sf /tmp/resolv.conf.auto /etc/resolv.conf");
    const std::string sDatabase = db().dump();
    const auto aFiles = gw.files().snapshot();

    const std::string sSeen = gw.probeCopy([this](sim::Gateway& xCopy) {
        std::string sRead =
            xCopy.files().read("/etc/resolv.conf") + xCopy.value("Device.IP.Interface.2.Name");
        // Its link leads into its own files.
        xCopy.files().write("/tmp/resolv.conf.auto", "nameserver 192.0.2.9");
        sRead += ' ' + xCopy.files().read("/etc/resolv.conf");
        xCopy.files().write("/etc/note", "after");
        // This is the fixture's own run() and not a call on xCopy, yet neither the restart nor the
        // stored name may show once the probe is over.
        run("restart\nboot\nstore Device.IP.Interface.2 Name=other");
        return sRead;
    });
    // The line break after the first address comes from the scenario's write, which ends its
    // lines. The text written through files() has none.
    EXPECT_EQ(sSeen, "nameserver 192.0.2.1\neth1 nameserver 192.0.2.9");
    EXPECT_EQ(db().dump(), sDatabase);
    EXPECT_EQ(gw.files().snapshot(), aFiles);

    // An error thrown inside the probe reaches the caller with its message.
    EXPECT_THAT([&] { gw.probeCopy([](sim::Gateway& xCopy) { return xCopy.value("Device.Nothing.Name"); }); },
                testing::ThrowsMessage<sim::Error>(testing::HasSubstr("no such")));
}

TEST_F(SimHostTest, EveryCopiedNodeCountsAndCanFail)
{
    ObjList* pxSource = sim::toList(sim::records("set Device.IP a=1 b=2"));
    ObjList* pxCopy = sim::toList(sim::Records());
    // The copy needs three nodes: the object, a and b. The second one fails, so a is lost, but the
    // copy goes on and b arrives.
    gw.platform().xAllocations.failAt(2);
    zoba_copyCompleteObjList(pxCopy, SOPT_OBJVALUE, pxSource);
    EXPECT_EQ(sim::toRecords(pxCopy).at(0).aValues, fields("b=2"));
    // The failed attempt is counted too.
    EXPECT_EQ(gw.platform().xAllocations.count(), 3U);

    zoba_delObj(pxSource, SOPT_OBJVALUE, ZOBA_FREE_HEAD);
    zoba_delObj(pxCopy, SOPT_OBJVALUE, ZOBA_KEEP_HEAD);
    // ZOBA_KEEP_HEAD frees the contents and leaves the head, which is the one live block until the
    // last call frees it.
    EXPECT_EQ(gw.platform().xHeap.liveBlocks(), 1U);
    zoba_delObj(pxCopy, SOPT_OBJVALUE, ZOBA_FREE_HEAD);
}

TEST_F(SimHostTest, CommandsActOnlyUnderTheScratchRoot)
{
    run("write /tmp/resolv.conf.auto 'nameserver 192.0.2.1'");
    // The order matters: cp reads through the link that the command before it made.
    for (const char* psCommand :
         {"ln -sf /tmp/resolv.conf.auto /etc/resolv.conf", "cp /etc/resolv.conf /tmp/copy",
          "rm -rf /etc/ppp/options", "echo br 1 > /proc/tavik_rgb_led", "echo br 2 > /proc/tavik_rgb_led &",
          "touch /tmp/never"})
        os::runShell(psCommand);
    EXPECT_EQ(gw.files().linkTarget("/etc/resolv.conf"), "/tmp/resolv.conf.auto");
    EXPECT_EQ(gw.files().read("/tmp/copy"), "nameserver 192.0.2.1\n");
    EXPECT_FALSE(os::exists("/etc/ppp/options"));
    // Both lines are kept, although > would replace the text of an ordinary file, and the & at the
    // end does not change their order.
    EXPECT_THAT(gw.files().lines("/proc/tavik_rgb_led"), ElementsAre("br 1", "br 2"));
    // A command that the simulation does not carry out, such as touch, leaves no file.
    EXPECT_FALSE(os::exists("/tmp/never"));
}

using SimDeathTest = GatewayTest;

// GoogleTest runs each of these statements in a child process, so the abort and its effects do not
// reach the test itself.
TEST_F(SimDeathTest, MisuseAborts)
{
    // Two names down and three steps up end one level above the root.
    EXPECT_DEATH(os::exists("/sys/class/../../../etc/passwd"), "leaves the scratch root");
    EXPECT_DEATH(zoba_delObj(nullptr, SOPT_OBJVALUE, ZOBA_FREE_HEAD), "null pointer");

    ParamList* pxList = sim::toList(sim::Fields());
    // The list is still whole after this, since the attempt to add to it happened in the child.
    EXPECT_DEATH(zoba_paramListOnly(pxList, "a", 0, std::string(128, 'x').c_str(), 0), "128 characters");
    zoba_delParam(pxList, SOPT_OBJVALUE);
    // The line above freed the list in the parent, so the child's call is the second one.
    EXPECT_DEATH(zoba_delParam(pxList, SOPT_OBJVALUE), "freed twice");
}

TEST_F(SimHostTest, ARestartReturnsFlaggedValuesToTheirDefaults)
{
    // The lease needs the connection awn8, so its notification has to follow the one that adds it.
    run(R"(boot
        notify AUTOWAN_DIAGNOSTICS mode=PTM proto=DHCP
        notify NETIFD_IPADDRESS_ADD conn_ifname=ptm0_awn8 connname=awn8 ipaddr=203.0.113.17 prefix=24
        notify TAVIK_LED_SET event=reboot
        restart)");
    EXPECT_EQ(value("Device.X_TAVIK_LedStatus.LedStatus"), "");
    // The add flagged these two, and the lease has written them since.
    EXPECT_THAT(db().values("Device.IP.Interface.8"), HasFields("Name=ptm0_awn8 Status=Down"));
    // The lease's address is gone, but the interface and its address object have outlasted the
    // restart.
    EXPECT_EQ(value("Device.IP.Interface.8.IPv4Address.1.IPAddress"), "");
}

} // namespace
