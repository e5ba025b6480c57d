// A UCI package, read from its file and not through libuci: what netifd would find there.
#pragma once

#include "host/records.h"

namespace sim {

struct ConfigSection {
    std::string sName;
    std::string sType;
    // In the file's order. A list gives one field for each of its entries.
    Fields aOptions;

    bool operator==(const ConfigSection&) const = default;
};

std::vector<ConfigSection> parseUci(std::string_view sText);

} // namespace sim
