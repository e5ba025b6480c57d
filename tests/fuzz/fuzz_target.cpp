#include <cstdio>
#include <cstdlib>

#include "fuzz/player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* punData, size_t unSize)
{
    if (const std::string sWrong = playInput({punData, unSize}); !sWrong.empty()) {
        std::fprintf(stderr, "%s\n", sWrong.c_str());
        std::abort();
    }
    return 0;
}
