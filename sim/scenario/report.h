// Plays a scenario and tells what each statement did, with secrets masked.
#pragma once

#include <ostream>

#include "scenario/scenario.h"

namespace sim {

struct ReportStyle {
    bool bColour = false;
    bool bShowLog = false;
};

// False when the library leaked memory or gave a reply that the host could not apply.
bool playAndReport(Gateway& xGateway, const std::vector<Statement>& aStatements, std::ostream& xOut,
                   ReportStyle xStyle = {});

} // namespace sim
