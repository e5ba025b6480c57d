/*
 * Checks the limits of bounded strings, token splitting and number conversion.
 */
#include "common/text.h"

#include <climits>

#include <gmock/gmock.h>

#include "support/printers.h"

namespace {

TEST(BoundedTextTest, WhatDoesNotFitIsCutOff)
{
    Text<6> sText = "abcdefgh";
    EXPECT_EQ(sText, "abcde");
    // Text<6> holds five characters, so after "cde" only "12" still fits.
    sText = Str(sText).skip(2);
    sText.append("12345");
    EXPECT_EQ(sText, "cde12");
    EXPECT_EQ(Text<6>("abcdefgh", 100), "abcde");
    EXPECT_EQ(Text<6>::format("%s-%d", "abc", 1234), "abc-1");
    EXPECT_EQ(Str("abc").skip(4), "");

    // Empty tokens are skipped, and an index past the last token gives an empty text.
    const std::string sList = ",," + std::string(1000, 'x') + ",,b,";
    EXPECT_EQ(Tokens(sList.c_str(), ",")[1], "b");
    EXPECT_EQ(Tokens(sList.c_str(), ",")[2], "");
}

TEST(BoundedTextTest, AHugeNumberDoesNotWrapAround)
{
    EXPECT_EQ(toInt(" 42nd"), 42);
    EXPECT_EQ(toInt("none"), 0);
    // This is 2 to the power of 32 plus 1, which would wrap to 1 in 32 bits.
    EXPECT_EQ(toInt("4294967297"), INT_MAX);
    EXPECT_EQ(toInt("-99999999999999999999999"), INT_MIN);
    EXPECT_EQ(decimal(INT_MIN), "-2147483648");
}

} // namespace
