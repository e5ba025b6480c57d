// The scenario language: requests and changes to the gateway's surroundings, as a short text.
// kScenarioSyntax in parser.cpp describes it, and `sl_sim --help` prints that.
#pragma once

#include "gateway.h"
#include "host/words.h"

namespace sim {

extern const char* const kScenarioSyntax;

// A line of a statement: the statement's own, or one that names an object.
struct Clause {
    int nLine = 0;
    std::string sVerb;
    Words asArguments;
    Fields aValues;
};

struct Statement {
    std::string sSource;
    // The comment lines just above it.
    std::string sComment;
    Clause xHead;
    // Of a modification.
    std::vector<Clause> aObjects;

    // WEB, TOLVD or TR69; 0 when it is no modification.
    uint32_t origin() const;
    Records records() const;
};

// All of these report a bad line as an Error that reads "source:line: reason".
std::vector<Statement> parseScenario(std::string_view sText, const std::string& sSource = "scenario");

// Gives the outcome of each request that the statement made.
std::vector<Outcome> play(Gateway& xGateway, const Statement& xStatement);
// Gives the outcome of the last request.
Outcome play(Gateway& xGateway, std::string_view sText, const std::string& sSource = "scenario");
Outcome playFile(Gateway& xGateway, const std::string& sFile);

// Reads the add, set and delete lines of a modification, for Host::call and Host::invoke.
Records records(std::string_view sText);

} // namespace sim
