#include "common/text.h"

#include <limits.h>
#include <stdlib.h>

#include <algorithm>

bool Str::startsWith(Str sPrefix) const
{
    return strncmp(m_psText, sPrefix.m_psText, sPrefix.size()) == 0;
}

bool Str::startsWithNoCase(Str sPrefix) const
{
    return strncasecmp(m_psText, sPrefix.m_psText, sPrefix.size()) == 0;
}

bool Str::endsWith(char cLast) const
{
    return !empty() && m_psText[size() - 1] == cLast;
}

bool Str::endsWith(Str sEnd) const
{
    const size_t unLength = size();
    const size_t unEnd = sEnd.size();
    return unLength >= unEnd && skip(unLength - unEnd) == sEnd;
}

void copyText(char* psTarget, size_t unMaxLength, Str sSource)
{
    const size_t unLength = strnlen(sSource.c_str(), unMaxLength);
    memmove(psTarget, sSource.c_str(), unLength);
    psTarget[unLength] = '\0';
}

Tokens::Iterator& Tokens::Iterator::operator++()
{
    m_sRest = m_sRest.skip(strspn(m_sRest.c_str(), m_sSeparators.c_str()));
    const size_t unLength = m_sRest.lengthBefore(m_sSeparators);
    m_sToken = Path(m_sRest, unLength);
    m_sRest = m_sRest.skip(unLength);
    return *this;
}

Path Tokens::operator[](size_t unIndex) const
{
    for (Str sToken : *this) {
        if (unIndex-- == 0)
            return sToken;
    }
    return {};
}

int toInt(Str sText)
{
    return static_cast<int>(std::clamp<long>(strtol(sText.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

bool beginsWithNumber(Str sText)
{
    char* psEnd = nullptr;
    [[maybe_unused]] const long nNumber = strtol(sText.c_str(), &psEnd, 10);
    return psEnd != sText.c_str();
}

Text<12> decimal(int nNumber)
{
    return Text<12>::format("%d", nNumber);
}

bool isDigits(Str sText)
{
    return !sText.empty() && strspn(sText.c_str(), "0123456789") == sText.size();
}

bool isAlnumOr(Str sText, Str sOthers)
{
    // Not isalnum: the host may have set a locale.
    return std::all_of(sText.c_str(), sText.c_str() + sText.size(), [sOthers](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               strchr(sOthers.c_str(), c) != nullptr;
    });
}

bool hasLineBreak(Str sText)
{
    return strpbrk(sText.c_str(), "\r\n") != nullptr;
}

bool isTrue(Str sValue)
{
    return sValue == "true" || sValue == "1";
}

bool isFalse(Str sValue)
{
    return sValue == "false" || sValue == "0";
}

bool isTrueNoCase(Str sValue)
{
    return sValue.equalsNoCase("true") || sValue == "1";
}

int sl_replaceCharInStr(char* psText, char cFind, char cReplacement)
{
    const size_t unLength = strlen(psText);
    std::replace(psText, psText + unLength, cFind, cReplacement);
    return static_cast<int>(unLength);
}

void sl_remCharFromStr(char* psText, char cRemove)
{
    *std::remove(psText, psText + strlen(psText), cRemove) = '\0';
}
