// Taking texts apart. Scenarios, UCI files and shell commands all quote alike, so they share one reader.
#pragma once

#include <charconv>

#include "host/records.h"

namespace sim {

using Words = std::vector<std::string>;

// Takes one line off sText and gives its words. '...' quotes literally; "..." and bare text know \n and
// other escapes; a word that begins with # starts a comment. A quote that never closes is an Error.
Words takeLine(std::string_view& sText);

// The pieces between separators, empty ones included.
std::vector<std::string_view> split(std::string_view sText, char cSeparator);
std::string_view trim(std::string_view sText);

// Reads NAME=VALUE; anything else is an Error.
Field toField(std::string_view sWord);
// Reads "proto=dhcp ifname='eth0_1 eth0_2'", on one line or several.
Fields fields(std::string_view sText);
// The reverse.
std::string toText(const Fields& aFields);

// The number that the whole text is.
template <class Number>
std::optional<Number> toNumber(std::string_view sText)
{
    Number nValue = 0;
    const auto xEnd = std::from_chars(sText.data(), sText.data() + sText.size(), nValue);
    if (xEnd.ec != std::errc() || xEnd.ptr != sText.data() + sText.size())
        return std::nullopt;
    return nValue;
}

// A whole file of this workstation; an Error when it cannot be read.
std::string readTextFile(const std::string& sFile);

} // namespace sim
