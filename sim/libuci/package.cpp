#include "package.h"

#include <algorithm>
#include <charconv>

namespace standin {
namespace {

using Words = std::vector<std::string>;

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char takeCharacter(std::string_view& sText)
{
    const char c = sText.front();
    sText.remove_prefix(1);
    return c;
}

// Quotes and backslashes work as in a shell. False when a quote stays open.
bool takeWord(std::string_view& sText, std::string& sWord)
{
    char cQuote = '\0';
    while (!sText.empty() && (cQuote != '\0' || !isSpace(sText.front()))) {
        const char c = takeCharacter(sText);
        if (c == '\\' && cQuote != '\'' && !sText.empty()) {
            if (const char cEscaped = takeCharacter(sText); cEscaped != '\n')
                sWord += cEscaped;
        } else if (c == cQuote) {
            cQuote = '\0';
        } else if (cQuote == '\0' && (c == '\'' || c == '"')) {
            cQuote = c;
        } else {
            sWord += c;
        }
    }
    return cQuote == '\0';
}

// The words up to the next line break outside quotes, without a comment.
bool takeLine(std::string_view& sText, Words& asWords)
{
    asWords.clear();
    while (!sText.empty()) {
        if (sText.front() == '#') {
            sText.remove_prefix(std::min(sText.find('\n'), sText.size()));
        } else if (isSpace(sText.front())) {
            if (takeCharacter(sText) == '\n')
                break;
        } else if (!takeWord(sText, asWords.emplace_back())) {
            return false;
        }
    }
    return true;
}

void appendQuoted(std::string& sText, std::string_view sWord)
{
    sText += " '";
    for (const char c : sWord) {
        if (c == '\'')
            sText += "'\\'";
        sText += c;
    }
    sText += '\'';
}

template <class T>
T& findOrAdd(std::list<T>& axRecords, std::string_view sName)
{
    if (T* pxRecord = findNamed(axRecords, sName))
        return *pxRecord;
    axRecords.emplace_back().sName = sName;
    return axRecords.back();
}

Section& setSection(Sections& axSections, std::string_view sName, std::string_view sType)
{
    Section& xSection = findOrAdd(axSections, sName);
    xSection.sType = sType;
    xSection.type = xSection.sType.data();
    return xSection;
}

void setOption(Section& xSection, std::string_view sName, std::string_view sValue, bool bAppend)
{
    Option& xOption = findOrAdd(xSection.axOptions, sName);
    if (!bAppend)
        xOption.asValues.clear();
    xOption.asValues.emplace_back(sValue);
    xOption.type = bAppend ? UCI_TYPE_LIST : UCI_TYPE_STRING;
    xOption.v.string = bAppend ? nullptr : xOption.asValues.front().data();
}

void removeListItem(Option* pxOption, std::string_view sIndex)
{
    int nIndex = 0;
    if (pxOption == nullptr || pxOption->type != UCI_TYPE_LIST || !parseNumber(sIndex, nIndex))
        return;
    if (nIndex >= 0 && nIndex < std::ssize(pxOption->asValues))
        pxOption->asValues.erase(pxOption->asValues.begin() + nIndex);
}

// pxSection is the section being filled.
bool parseLine(Words& asWords, Sections& axSections, Section*& pxSection)
{
    if (asWords.size() > 3)
        return false;
    asWords.resize(3);
    const std::string& sKeyword = asWords[0];
    if (sKeyword == "config") {
        const bool bNamed = !asWords[2].empty();
        if (!isType(asWords[1]) || (bNamed && !isName(asWords[2])))
            return false;
        const std::string sName = bNamed ? asWords[2] : '@' + std::to_string(axSections.size());
        pxSection = &setSection(axSections, sName, asWords[1]);
        return true;
    }
    if (sKeyword != "option" && sKeyword != "list")
        return sKeyword == "package";
    if (pxSection == nullptr || !isName(asWords[1]))
        return false;
    if (sKeyword == "list" || !asWords[2].empty())
        setOption(*pxSection, asWords[1], asWords[2], sKeyword == "list");
    return true;
}

void appendOption(std::string& sText, const Option& xOption)
{
    for (const std::string& sValue : xOption.asValues) {
        sText.append(xOption.type == UCI_TYPE_LIST ? "\tlist " : "\toption ").append(xOption.sName);
        appendQuoted(sText, sValue);
        sText += '\n';
    }
}

} // namespace

bool isName(std::string_view sText)
{
    return !sText.empty() && std::ranges::all_of(sText, isNameCharacter);
}

bool isPackageName(std::string_view sText)
{
    return !sText.empty() &&
           std::ranges::all_of(sText, [](char c) { return isNameCharacter(c) || c == '-'; });
}

bool isType(std::string_view sText)
{
    return !sText.empty() && std::ranges::all_of(sText, [](char c) { return c > ' ' && c <= '~'; });
}

bool isValue(std::string_view sText)
{
    return std::ranges::all_of(sText,
                               [](char c) { return static_cast<unsigned char>(c) >= ' ' || isSpace(c); });
}

bool parseNumber(std::string_view sText, int& nNumber)
{
    const char* psEnd = sText.data() + sText.size();
    const auto xResult = std::from_chars(sText.data(), psEnd, nNumber);
    return xResult.ec == std::errc() && xResult.ptr == psEnd;
}

void applyChange(Sections& axSections, const Change& xChange)
{
    if (xChange.sOption.empty()) {
        if (xChange.eAction == Action::Set)
            setSection(axSections, xChange.sSection, xChange.sValue);
        else
            axSections.remove_if([&](const Section& xSection) { return xSection.sName == xChange.sSection; });
        return;
    }
    Section* pxSection = findNamed(axSections, xChange.sSection);
    if (pxSection == nullptr)
        return;
    if (xChange.eAction == Action::Remove)
        pxSection->axOptions.remove_if(
            [&](const Option& xOption) { return xOption.sName == xChange.sOption; });
    else if (xChange.eAction == Action::RemoveAt)
        removeListItem(findNamed(pxSection->axOptions, xChange.sOption), xChange.sValue);
    else
        setOption(*pxSection, xChange.sOption, xChange.sValue, xChange.eAction == Action::Append);
}

bool parsePackage(std::string_view sText, Sections& axSections)
{
    Section* pxSection = nullptr;
    Words asWords;
    while (!sText.empty()) {
        if (!takeLine(sText, asWords) || (!asWords.empty() && !parseLine(asWords, axSections, pxSection)))
            return false;
    }
    return true;
}

std::string formatPackage(const Sections& axSections)
{
    std::string sText;
    for (const Section& xSection : axSections) {
        sText += "\nconfig";
        if (xSection.sType.find_first_of("'\"\\#") == std::string::npos)
            sText.append(" ").append(xSection.sType);
        else
            appendQuoted(sText, xSection.sType);
        if (!xSection.sName.starts_with('@'))
            appendQuoted(sText, xSection.sName);
        sText += '\n';
        for (const Option& xOption : xSection.axOptions)
            appendOption(sText, xOption);
    }
    sText += '\n';
    return sText;
}

std::string formatChange(const Change& xChange)
{
    std::string sLine(1, static_cast<char>(xChange.eAction));
    for (const std::string_view sWord : {xChange.sSection, xChange.sOption, xChange.sValue})
        appendQuoted(sLine, sWord);
    sLine += '\n';
    return sLine;
}

void replayJournal(std::string_view sJournal, Sections& axSections)
{
    Words asWords;
    while (!sJournal.empty() && takeLine(sJournal, asWords)) {
        if (asWords.size() == 4)
            applyChange(axSections, {static_cast<Action>(asWords[0][0]), asWords[1], asWords[2], asWords[3]});
    }
}

} // namespace standin
