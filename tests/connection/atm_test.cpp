/*
 * Checks that stored ATM links are turned into nas interfaces and removed again. storeLink() puts
 * a link and its QoS object into the database, and a kCreate or kRemove notification then acts on
 * them. The outcome and the gateway show the resulting br2684ctl commands, UCI sections, log lines
 * and sent messages.
 */
#include "connection/stored_wan.h"

using namespace testing;

namespace {

constexpr uint32_t kCreate = 95;
constexpr uint32_t kRemove = 96;

class AtmInterfaceTest : public BothDotsTest {
protected:
    // Writes the defaults first and the caller's fields after them, and the later value of a field
    // wins. Rows reuse link 1, so the empty defaults also clear what the row before has set.
    void storeLink(int nInstance, const std::string& sLink = "", const std::string& sQos = "")
    {
        const std::string sPath = "Device.ATM.Link." + std::to_string(nInstance);
        db().store(sPath,
                   sim::fields("LinkType=EoA DestinationAddress=0/35 Encapsulation=LLC AAL= " + sLink));
        db().store(sPath + ".QoS",
                   sim::fields("QoSClass= PeakCellRate= SustainableCellRate= MaximumBurstSize= " + sQos));
    }
};
SL_BOTH_DOTS(AtmInterfaceTest);

TEST_P(AtmInterfaceTest, TheCommandFollowsTheLink)
{
    const struct {
        const char* psLink;
        const char* psQos;
        std::string sArguments;
    } aCases[] = {
        {"", "", "-p 1 -c 0 -e 0 -q UBR,aal5: -a 0.35"},
        {"LinkType=IPoA Encapsulation=VCMUX DestinationAddress=255/65535 AAL=AAL2", "",
         "-p 0 -c 0 -e 1 -q UBR,aal0: -a 255.65535"},
        {"AAL=AAL5", "QoSClass=CBR PeakCellRate=4095 SustainableCellRate=50 MaximumBurstSize=10",
         "-p 1 -c 0 -e 0 -q CBR,aal5:max_pcr=4095,scr=50,mbs=10 -a 0.35"},
        {"", "QoSClass=VBR-rt PeakCellRate=0 SustainableCellRate=50",
         "-p 1 -c 0 -e 0 -q VBR-rt,aal5:scr=50, -a 0.35"},
        {"", "QoSClass='UBR;reboot'", "-p 1 -c 0 -e 0 -q 'UBR;reboot,aal5:' -a 0.35"},
        {"", "PeakCellRate='1$(reboot)'", "-p 1 -c 0 -e 0 -q 'UBR,aal5:max_pcr=1$(reboot),' -a 0.35"},
        {"", "QoSClass=\"a' b\"", "-p 1 -c 0 -e 0 -q 'a'\\'' b,aal5:' -a 0.35"},
    };
    // An empty class and AAL give UBR and aal5. A rate that is empty or 0 is left out, so
    // SustainableCellRate=50 alone gives "scr=50," with its comma. Shell characters put the whole
    // -q argument in single quotes, and a quote inside it is closed, escaped and reopened.
    for (const auto& xCase : aCases) {
        storeLink(1, xCase.psLink, xCase.psQos);
        EXPECT_THAT(gw.notify(kCreate).asCommands,
                    Contains("/usr/sbin/br2684ctl -b " + xCase.sArguments + " -s 65536"));
        // An interface that exists is not made again, so it has to go before the next row can
        // create its own.
        gw.notify(kRemove);
    }
}

TEST_P(AtmInterfaceTest, ALinkThatIsNotValidIsNeitherCreatedNorRemoved)
{
    // The numbers lie just outside their ranges, such as VPI 256 and VCI 0. The rows with llc and
    // aal5 show that names are case-sensitive.
    const struct {
        const char* psLink;
        const char* psQos;
        const char* psLogged;
    } aCases[] = {
        {"LinkType=PPPoA", "", "No need to create nasx interface"},
        {"LinkType=CIP", "", "ATM Link Type = CIP ... Ignoring ..."},
        {"DestinationAddress=", "", "Error getting VPI value"},
        {"DestinationAddress=/35", "", "Error getting VCI value"},
        {"DestinationAddress=256/35", "", "Improper Value of VPI:256 [Valid:0-255]"},
        {"DestinationAddress=-1/35", "", "Improper Value of VPI:-1 [Valid:0-255]"},
        {"DestinationAddress=8/0", "", "Improper Value of VCI:0 [Valid:1-65535]"},
        {"DestinationAddress=8/65536", "", "Improper Value of VCI:65536 [Valid:1-65535]"},
        {"Encapsulation=llc", "", "Improper value of encapsulation [llc]"},
        {"AAL=aal5", "", "Improper Value of ATM Link AAL:aal5"},
        {"", "SustainableCellRate=4096", "SustainableCellRate (4096) is out of Limit [1-4095]"},
        {"", "MaximumBurstSize=-1", "MaximumBurstSize (-1) is out of Limit [1-4095]"},
    };
    for (const auto& xCase : aCases) {
        SCOPED_TRACE(xCase.psLogged);
        storeLink(1, xCase.psLink, xCase.psQos);
        // Removal applies the same checks as creation and logs the same message.
        for (uint32_t unId : {kCreate, kRemove}) {
            // Otherwise the message logged for kCreate could satisfy the check for kRemove.
            gw.clearRecords();
            EXPECT_THAT(gw.notify(unId).asCommands, Not(Contains(HasSubstr("br2684ctl"))));
            EXPECT_TRUE(gw.logged(xCase.psLogged));
            EXPECT_THAT(gw.uciNames(), IsEmpty());
        }
    }
}

TEST_P(AtmInterfaceTest, IsNamedAfterItsLinkAndMadeOnce)
{
    // This encapsulation is not valid, so link 2 is passed over, which must not stop link 5.
    storeLink(2, "Encapsulation=none", "QoSClass=CBR");
    storeLink(5, "", "QoSClass=ABR");

    // The interface number is the link's instance less one: link 5 becomes nas4.
    EXPECT_THAT(gw.notify(kCreate).asCommands, Contains(HasSubstr("-c 4 -e 0 -q ABR,aal5: ")));
    EXPECT_THAT(gw.uciNames(), ElementsAre("iface_nas4"));
    EXPECT_EQ(gw.uci("iface_nas4"), steered("ifname=nas4" + macaddrOption("nas4")));
    EXPECT_THAT(gw.notify(kCreate).asCommands, Not(Contains(HasSubstr("br2684ctl"))));

    const sim::Outcome xRemoved = gw.notify(kRemove);
    EXPECT_THAT(xRemoved.asCommands, ElementsAre("/usr/sbin/br2684ctl -k 4", "ubus call network reload"));
    EXPECT_THAT(gw.uciNames(), IsEmpty());
    EXPECT_THAT(xRemoved.sentIds(), ElementsAre(81));
    EXPECT_EQ(xRemoved.sent(81), sim::fields("iface_name=nas4 iface_flag=1"));
}

TEST_P(AtmInterfaceTest, TheSectionFollowsEvenWhenTheToolFails)
{
    storeLink(1);
    // The tool still fails when the interface is removed, and the section must go all the same.
    gw.platform().aExitStatuses["br2684ctl"] = 128;
    gw.platform().bGivesMacaddrs = false;

    gw.notify(kCreate);
    EXPECT_TRUE(gw.logged("Exit Status:128"));
    EXPECT_EQ(gw.uci("iface_nas0"), steered("ifname=nas0"));
    gw.notify(kRemove);
    EXPECT_THAT(gw.uciNames(), IsEmpty());
}

} // namespace
