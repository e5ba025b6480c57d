/*
 * Checks the helpers that edit space-separated name lists, arrays of tuples joined by semicolons,
 * and comma-separated pairs. Table rows give the text before an edit and the text expected after
 * it. Failures are checked both by the result and by the messages that takeMessages() collects at
 * LOG_ERR.
 */
#include "common/name_list.h"

#include <syslog.h>

#include "support/gateway_test.h"
#include "support/log_messages.h"

namespace {

using testing::ElementsAre;

class NameListTest : public GatewayTest {};

TEST_F(NameListTest, BridgeMembersAreAddedAndRemovedByWholeNames)
{
    const struct {
        const char* psList;
        const char* psName;
        uint32_t unOper;
        const char* psUpdated;
    } axCases[] = {
        {"", "a", OBJ_ADD, "a"},
        {"a b", "c", OBJ_ADD, "a b c"},
        {"a b c", "a", OBJ_DEL, "b c"},
        {"a b c", "b", OBJ_DEL, "a c"},
        {"a b c", "c", OBJ_DEL, "a b"},
        {"a", "a", OBJ_DEL, ""},
        {"eth1.100 eth1.10 veth1.10", "eth1.10", OBJ_DEL, "eth1.100 veth1.10"},
        {"eth1.100 a", "eth1.10", OBJ_DEL, "eth1.100 a"},
    };
    // An empty optional is turned into "none" so that it cannot pass for the empty list left when
    // "a" is deleted from "a".
    for (const auto& xCase : axCases)
        EXPECT_EQ(sl_updateLANIfaceName(xCase.psList, xCase.psName, xCase.unOper).value_or("none"),
                  xCase.psUpdated);
    // Only the last row misses: eth1.10 is just the front of eth1.100, and the list comes back
    // unchanged.
    EXPECT_THAT(takeMessages(gw, LOG_ERR),
                ElementsAre("eth1.10 not found in LAN Bridge Ifnames [eth1.100 a]!!!\n"));
}

TEST_F(NameListTest, ANameThatDoesNotFitIsNotAdded)
{
    // 122 characters and " eth1" make 127, which fit. With " eth10" they make 128, which do not,
    // and no shortened list is returned.
    const std::string sList(122, 'x');
    EXPECT_EQ(sl_updateLANIfaceName(sList.c_str(), "eth1", OBJ_ADD).value_or("none"),
              (sList + " eth1").c_str());
    EXPECT_FALSE(sl_updateLANIfaceName(sList.c_str(), "eth10", OBJ_ADD).has_value());
    EXPECT_THAT(takeMessages(gw, LOG_ERR), ElementsAre(testing::HasSubstr("eth10")));
}

TEST_F(NameListTest, TuplesAreFoundByTheirWholeInterfaceName)
{
    // Both tuples end in eth1 and both names start with it, but it is the first part of neither,
    // so deleting it fails.
    const char* psTwo = "eth1.100,wan3,eth1;eth1.10,wan4,eth1";
    const struct {
        const char* psArray;
        const char* psOld;
        uint32_t unOper;
        int nResult;
        const char* psUpdated;
    } axCases[] = {
        {"", "", OBJ_ADD, 0, "new,wan5,ptm0"},
        {"a,b,c", "", OBJ_ADD, 0, "a,b,c;new,wan5,ptm0"},
        {psTwo, "eth1.10", OBJ_DEL, 0, "eth1.100,wan3,eth1"},
        {psTwo, "eth1.100", OBJ_DEL, 0, "eth1.10,wan4,eth1"},
        {"a,b,c", "a", OBJ_DEL, 0, ""},
        {psTwo, "eth1.10", OBJ_MODIFY, 0, "eth1.100,wan3,eth1;new,wan4,eth1"},
        {psTwo, "eth1", OBJ_DEL, -1, psTwo},
        {psTwo, "eth1.10", OBJ_GET, -1, psTwo},
    };
    // OBJ_MODIFY takes only the name from the new tuple: wan4 and eth1 stay.
    for (const auto& xCase : axCases) {
        IfnamesArray sArray = xCase.psArray;
        EXPECT_EQ(sl_updateIfnamesArray(sArray, xCase.psOld, {"new", "wan5", "ptm0"}, xCase.unOper),
                  xCase.nResult);
        EXPECT_EQ(sArray, xCase.psUpdated);
    }
    EXPECT_THAT(takeMessages(gw, LOG_ERR),
                ElementsAre(std::string("Old ifname:eth1 not found in Old psIfnamesArr:") + psTwo));

    // 1015 characters and the 14 of ";new,wan5,ptm0" do not fit, and the array must then stay as
    // it was.
    const std::string sFull(1015, 'x');
    IfnamesArray sArray = sFull.c_str();
    EXPECT_EQ(sl_updateIfnamesArray(sArray, "", {"new", "wan5", "ptm0"}, OBJ_ADD), -1);
    EXPECT_EQ(sArray, sFull.c_str());
}

TEST_F(NameListTest, APairNeedsBothParts)
{
    Value sFirst;
    Value sSecond;
    EXPECT_EQ(sl_getNames("eth1,wan2", sFirst, sSecond), 0);
    EXPECT_EQ(sFirst, "eth1");
    EXPECT_EQ(sSecond, "wan2");
    EXPECT_EQ(sl_getNames("eth1,", sFirst, sSecond), -1);
    EXPECT_THAT(takeMessages(gw, LOG_ERR), ElementsAre("Tuple is corrupted !!!!\n"));
}

} // namespace
