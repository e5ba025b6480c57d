// A package in memory, the changes that can be made to it, and the text of both.
#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "uci.h"

namespace standin {

// Lists, because callers keep pointers to the records while others come and go.
struct Option : uci_option {
    uci_element xElement = {UCI_TYPE_OPTION};
    std::string sName;
    std::vector<std::string> asValues;
};

struct Section : uci_section {
    uci_element xElement = {UCI_TYPE_SECTION};
    std::string sName; // for an unnamed section, "@" and its place in the file
    std::string sType;
    std::list<Option> axOptions;
};

using Sections = std::list<Section>;

enum class Action : char { Set = '=', Append = '+', Remove = '-', RemoveAt = '@' };

struct Change {
    Action eAction;
    std::string_view sSection;
    std::string_view sOption; // empty for a change to the section itself
    std::string_view sValue;
};

template <class T>
T* findNamed(std::list<T>& axRecords, std::string_view sName)
{
    for (T& xRecord : axRecords) {
        if (xRecord.sName == sName)
            return &xRecord;
    }
    return nullptr;
}

bool isName(std::string_view sText);
bool isPackageName(std::string_view sText);
bool isType(std::string_view sText);
bool isValue(std::string_view sText);
bool parseNumber(std::string_view sText, int& nNumber);

// A change to something that is no longer there does nothing.
void applyChange(Sections& axSections, const Change& xChange);

bool parsePackage(std::string_view sText, Sections& axSections);
std::string formatPackage(const Sections& axSections);

// A journal is a row of formatted changes.
std::string formatChange(const Change& xChange);
void replayJournal(std::string_view sJournal, Sections& axSections);

} // namespace standin
