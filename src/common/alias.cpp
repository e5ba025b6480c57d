#include "common/alias.h"

#include <stdlib.h>

#include "common/files.h"
#include "common/log.h"

namespace {

constexpr const char* kCounterDirectory = "/opt/korven/etc";
constexpr const char* kCounterFile = "/opt/korven/etc/tavik_AliasCnt";
constexpr uint32_t kHighestNumber = 99999;
constexpr size_t kCounterSize = 128;

int successor(uint32_t unNumber)
{
    return static_cast<int>(unNumber % kHighestNumber + 1);
}

int randomNumber()
{
    return successor(static_cast<uint32_t>(rand()));
}

bool isDirectory(Str sPath)
{
    DIR* pxDirectory = os::openDirectory(sPath);
    if (pxDirectory == nullptr)
        return false;
    closedir(pxDirectory);
    return true;
}

} // namespace

int sl_getRandNum()
{
    if (!isDirectory(kCounterDirectory)) {
        printPlain("@@@@   %s Directory Not Present, Please create it else Add object may fail \n",
                   kCounterDirectory);
        return randomNumber();
    }
    SL_LOG(DEBUG, "Directory Present \n");

    Text<kCounterSize + 1> sStored;
    const ssize_t nRead = readFile(kCounterFile, sStored);
    if (nRead < 0) {
        SL_LOG(INFO, "File not found, update the file very first bootup");
        if (OutputFile(kCounterFile, 0).write("1", 1))
            return 0;
        SL_LOG(ERROR, "making %s is failed\n", kCounterFile);
        return randomNumber();
    }
    if (nRead == 0)
        SL_LOG(ERROR, "read failed\n");
    const int nNumber =
        successor(static_cast<uint32_t>(nRead == 0 ? randomNumber() : strtoll(sStored.c_str(), nullptr, 0)));

    // Not truncated: a power cut then leaves the old number or the new one, never none.
    char acRecord[kCounterSize] = {};
    copyText(acRecord, sizeof acRecord - 1, decimal(nNumber));
    if (!OutputFile(kCounterFile, 0).write(acRecord, sizeof acRecord)) {
        SL_LOG(INFO, "File could not be opened");
        return randomNumber();
    }
    return nNumber;
}
