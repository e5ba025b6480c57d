// What a statement changed in UCI, the files, the database and the LED, as lines for people to read.
#pragma once

#include "gateway.h"

namespace sim {

// One line of a report, such as "uci" and "+ wan2 proto=dhcp".
struct Remark {
    std::string sTopic;
    std::string sText;
};
using Remarks = std::vector<Remark>;

// The same fields with passwords, PINs and keys hidden.
Fields masked(Fields aFields);

class Snapshot {
public:
    explicit Snapshot(Gateway& xGateway);

    // Secrets are hidden.
    Remarks changesSince(const Snapshot& xBefore) const;

    // A UCI section or an object of the database.
    struct Item {
        std::string sName;
        Fields aValues;
        // Those that are worth showing when it is new.
        Fields aSettings;
    };

private:
    std::vector<Item> m_aSections;
    std::vector<Item> m_aObjects;
    std::map<std::string, std::string> m_aFiles;
    std::string m_sLed;
};

} // namespace sim
