/*
 * Checks that object paths are compared, extended and searched for instance numbers by whole
 * components, whether or not they end in a dot.
 */
#include "common/path.h"

#include <gmock/gmock.h>

#include "support/printers.h"

namespace {

TEST(ObjectPathTest, PathsCompareByWholeComponentsWithOrWithoutTheFinalDot)
{
    // Interface.10 begins with all the characters of Interface.1, yet it is neither the same path
    // nor below it.
    const struct {
        std::string sPath;
        bool bSame;
        bool bBelow;
    } axCases[] = {
        {"Device.IP.Interface.1", true, false},   {"Device.IP.Interface.1.Stats", false, true},
        {"Device.IP.Interface.10", false, false}, {"Device.IP.Interface.10.Stats", false, false},
        {"Device.IP.Interface", false, false},    {"Device.IP.Interface.2", false, false},
    };
    for (const auto& xCase : axCases) {
        // Both sides are tried with and without the dot, so a row stands for four comparisons per
        // function.
        for (const std::string& sPath : {xCase.sPath, xCase.sPath + "."}) {
            for (const char* psOther : {"Device.IP.Interface.1", "Device.IP.Interface.1."}) {
                EXPECT_EQ(samePath(sPath.c_str(), psOther), xCase.bSame) << sPath << " and " << psOther;
                EXPECT_EQ(isBelow(sPath.c_str(), psOther), xCase.bBelow) << sPath << " and " << psOther;
            }
        }
    }
}

TEST(ObjectPathTest, AnEmptyPathNamesNothing)
{
    // An empty path does not even match itself, and dotted() must not turn it into a lone dot.
    EXPECT_FALSE(samePath("", ""));
    EXPECT_FALSE(isAtOrBelow("Device.IP.", ""));
    EXPECT_EQ(dotted(""), "");
    EXPECT_EQ(childPath("", "Stats."), "");
}

TEST(ObjectPathTest, ADotIsNeverDoubled)
{
    for (const char* psPath : {"Device.IP", "Device.IP."}) {
        EXPECT_EQ(dotted(psPath), "Device.IP.");
        EXPECT_EQ(childPath(psPath, "Interface."), "Device.IP.Interface.");
    }
}

TEST(ObjectPathTest, OnlyAPositiveNumberIsAnInstanceNumber)
{
    const char* psTable = "Device.IP.Interface.";
    // The number is the one right after the table, so 12 and not the 3 of the nested address.
    // Below, 7up is refused as a whole instead of being read as 7.
    EXPECT_EQ(instanceNumber("Device.IP.Interface.12", psTable), 12);
    EXPECT_EQ(instanceNumber("Device.IP.Interface.12.IPv4Address.3.", "Device.IP.Interface"), 12);
    for (const char* psPath :
         {psTable, "Device.IP.Interface.0.", "Device.IP.Interface.7up.", "Device.PPP.Interface.1."})
        EXPECT_EQ(instanceNumber(psPath, psTable), -1) << psPath;
}

} // namespace
