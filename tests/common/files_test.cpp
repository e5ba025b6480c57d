#include "common/files.h"

#include "support/gateway_test.h"

namespace {

class FilesTest : public GatewayTest {};

TEST_F(FilesTest, ALineWithALineBreakIsNotWritten)
{
    const OutputFile xFile("/tmp/lines");
    EXPECT_TRUE(xFile.writeLine("one"));
    EXPECT_FALSE(xFile.writeLine("two\nthree"));
    EXPECT_FALSE(xFile.writeLine("four\r"));
    EXPECT_EQ(gw.files().read("/tmp/lines"), "one\n");
    EXPECT_FALSE(OutputFile("/absent/lines").writeLine("one"));
}

TEST_F(FilesTest, AnInterfaceNameCannotLeadToAnotherFile)
{
    EXPECT_EQ(mtuFileOf("eth1.10"), "/sys/class/net/eth1.10/mtu");
    EXPECT_EQ(mtuFileOf("../../../tmp"), "");
}

TEST_F(FilesTest, TheRestOfALongLineIsNoLineOfItsOwn)
{
    gw.files().write("/tmp/lines", std::string(1000, 'x') + "\n\nlast");
    LineReader xFile = LineReader::ofFile("/tmp/lines");
    std::vector<std::string> asLines;
    for (Value sLine; xFile.next(sLine);)
        asLines.emplace_back(sLine.c_str());
    EXPECT_THAT(asLines, testing::ElementsAre(std::string(127, 'x'), "", "last"));
}

} // namespace
