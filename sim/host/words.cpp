#include "host/words.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "host/errors.h"

namespace sim {
namespace {

constexpr std::string_view kBlanks = " \t\r";

bool endsWord(char cNext)
{
    return cNext == '\n' || kBlanks.find(cNext) != std::string_view::npos;
}

char take(std::string_view& sText)
{
    const char cFirst = sText.front();
    sText.remove_prefix(1);
    return cFirst;
}

void skipTo(std::string_view& sText, size_t unPosition)
{
    sText.remove_prefix(std::min(unPosition, sText.size()));
}

std::string takeWord(std::string_view& sText)
{
    std::string sWord;
    char cQuote = '\0';
    while (!sText.empty() && (cQuote != '\0' || !endsWord(sText.front()))) {
        const char cNext = take(sText);
        if (cNext == '\\' && cQuote != '\'' && !sText.empty()) {
            const char cEscaped = take(sText);
            sWord += cEscaped == 'n' ? '\n' : cEscaped;
        } else if (cQuote == '\0' && (cNext == '\'' || cNext == '"')) {
            cQuote = cNext;
        } else if (cNext == cQuote) {
            cQuote = '\0';
        } else {
            sWord += cNext;
        }
    }
    if (cQuote != '\0')
        throw Error("a quote is not closed");
    return sWord;
}

std::string quotedIfNeeded(const std::string& sValue)
{
    if (sValue.find_first_of(" \t\r\n'\"\\") == std::string::npos)
        return sValue;
    std::string sQuoted = "\"";
    for (const char cNext : sValue) {
        if (cNext == '"' || cNext == '\\' || cNext == '\n')
            sQuoted += '\\';
        sQuoted += cNext == '\n' ? 'n' : cNext;
    }
    return sQuoted + '"';
}

} // namespace

Words takeLine(std::string_view& sText)
{
    Words asWords;
    while (!sText.empty() && sText.front() != '\n') {
        if (endsWord(sText.front()))
            take(sText);
        else if (sText.front() == '#')
            skipTo(sText, sText.find('\n'));
        else
            asWords.push_back(takeWord(sText));
    }
    skipTo(sText, 1);
    return asWords;
}

std::vector<std::string_view> split(std::string_view sText, char cSeparator)
{
    std::vector<std::string_view> asPieces;
    for (size_t unEnd = sText.find(cSeparator); unEnd != std::string_view::npos;
         unEnd = sText.find(cSeparator)) {
        asPieces.push_back(sText.substr(0, unEnd));
        sText.remove_prefix(unEnd + 1);
    }
    asPieces.push_back(sText);
    return asPieces;
}

std::string_view trim(std::string_view sText)
{
    skipTo(sText, sText.find_first_not_of(kBlanks));
    return sText.substr(0, sText.find_last_not_of(kBlanks) + 1);
}

Field toField(std::string_view sWord)
{
    const size_t unEquals = sWord.find('=');
    // The word is not shown: it may be the second half of a password that lacks its quotes.
    if (unEquals == 0 || unEquals == std::string_view::npos)
        throw Error("expected NAME=VALUE (quote a value that holds blanks)");
    return {std::string(sWord.substr(0, unEquals)), std::string(sWord.substr(unEquals + 1))};
}

Fields fields(std::string_view sText)
{
    Fields aFields;
    while (!sText.empty()) {
        for (const std::string& sWord : takeLine(sText))
            aFields.push_back(toField(sWord));
    }
    return aFields;
}

std::string toText(const Fields& aFields)
{
    std::string sText;
    for (const Field& xField : aFields)
        sText += (sText.empty() ? "" : " ") + xField.sName + '=' + quotedIfNeeded(xField.sValue);
    return sText;
}

std::string readTextFile(const std::string& sFile)
{
    std::ifstream xFile(sFile, std::ios::binary);
    // A directory opens, and fails only at the first read.
    xFile.peek();
    if (!xFile.is_open() || xFile.bad())
        throw Error(sFile + ": cannot be read");
    std::ostringstream xText;
    xText << xFile.rdbuf();
    return xText.str();
}

} // namespace sim
