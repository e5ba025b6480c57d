// Replays what the fuzzer has found, without libFuzzer, so that every build does.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/player.h"
#include "host/words.h"

TEST(FuzzCorpusTest, NoInputLeaksLogsASecretOrReachesAShell)
{
    size_t unPlayed = 0;
    for (const auto& xFile : std::filesystem::directory_iterator(SL_SOURCE_DIR "/tests/fuzz/corpus")) {
        const std::string sBytes = sim::readTextFile(xFile.path());
        EXPECT_EQ(playInput({reinterpret_cast<const uint8_t*>(sBytes.data()), sBytes.size()}), "") << xFile;
        ++unPlayed;
    }
    EXPECT_GT(unPlayed, 0U);
}
