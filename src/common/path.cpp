#include "common/path.h"

namespace {

size_t lengthWithoutDot(Str sPath)
{
    return sPath.size() - (sPath.endsWith('.') ? 1 : 0);
}

} // namespace

bool samePath(Str sLeft, Str sRight)
{
    const size_t unLength = lengthWithoutDot(sLeft);
    return unLength > 0 && unLength == lengthWithoutDot(sRight) &&
           memcmp(sLeft.c_str(), sRight.c_str(), unLength) == 0;
}

bool isBelow(Str sPath, Str sParent)
{
    const size_t unLength = lengthWithoutDot(sParent);
    const char* psPath = sPath.c_str();
    return unLength > 0 && strncmp(psPath, sParent.c_str(), unLength) == 0 && psPath[unLength] == '.' &&
           psPath[unLength + 1] != '\0';
}

bool isAtOrBelow(Str sPath, Str sParent)
{
    return samePath(sPath, sParent) || isBelow(sPath, sParent);
}

Path dotted(Str sPath)
{
    return childPath(sPath, "");
}

Path childPath(Str sParent, Str sChild)
{
    Path sPath = sParent;
    if (sPath.empty())
        return sPath;
    if (!sParent.endsWith('.'))
        sPath.append(".");
    sPath.append(sChild);
    return sPath;
}

Value instanceOf(Str sPath, Str sTable)
{
    if (!isBelow(sPath, sTable))
        return {};
    const Str sRest = sPath.skip(lengthWithoutDot(sTable) + 1);
    return {sRest, sRest.lengthBefore(".")};
}

int instanceNumber(Str sPath, Str sTable)
{
    const Value sInstance = instanceOf(sPath, sTable);
    const int nInstance = isDigits(sInstance) ? toInt(sInstance) : 0;
    return nInstance > 0 ? nInstance : -1;
}
