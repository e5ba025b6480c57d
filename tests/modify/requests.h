// What the tests of modification requests share.
#pragma once

#include <set>

#include "support/connections.h"
#include "support/gateway_test.h"

namespace requests {

inline std::string replaced(std::string sText, const std::string& sOld, const std::string& sNew)
{
    return sText.replace(sText.find(sOld), sOld.size(), sNew);
}

// The origins whose requests go straight to the handlers, and a web request as each of them sends it.
struct Origin {
    const char* psName;
    const char* psWord;
};
inline const Origin kDirectOrigins[] = {{"Web", "web"}, {"Host", "host"}};

inline std::string from(const Origin& xOrigin, const std::string& sWebRequest)
{
    return replaced(sWebRequest, "web", xOrigin.psWord);
}

// Plays a request that must fail with this result, and leave no trace but its error object.
inline sim::Outcome expectNoEffect(sim::Gateway& gw, const std::string& sRequest, int nResult)
{
    const std::string sUci = gw.uciText();
    const std::string sDatabase = gw.database().dump();
    const sim::Outcome xOutcome = sim::play(gw, sRequest);
    EXPECT_EQ(xOutcome.nResult, nResult) << sRequest;
    EXPECT_EQ(gw.uciText(), sUci) << sRequest;
    EXPECT_EQ(gw.files().read("/tmp/.uci/network"), "") << sRequest;
    EXPECT_EQ(gw.database().dump(), sDatabase) << sRequest;
    EXPECT_THAT(xOutcome.sentIds(), testing::IsEmpty()) << sRequest;
    EXPECT_THAT(xOutcome.asCommands, testing::IsEmpty()) << sRequest;
    return xOutcome;
}

// One line for each object of the reply, without the values that only describe the request's own chain.
// A star marks a bookkeeping value.
inline std::vector<std::string> replyLines(const sim::Outcome& xOutcome)
{
    const std::set<std::string> asEchoed = {"Alias", "LowerLayers", "Username", "Password", "VLANID"};
    const std::map<uint32_t, std::string> aVerbs = {
        {OBJ_ADD, "add"}, {OBJ_DEL, "delete"}, {OBJ_MODIFY, "set"}};
    std::vector<std::string> asLines;
    for (const sim::Record& xObject : xOutcome.aReply) {
        std::string sLine = aVerbs.at(xObject.unOper) + ' ' + std::string(sim::withoutDot(xObject.sPath));
        for (const sim::Field& xValue : xObject.aValues) {
            if (!asEchoed.contains(xValue.sName))
                sLine +=
                    ' ' + xValue.sName + (xValue.unFlag == FLAG_BOOKKEEPING ? "*=" : "=") + xValue.sValue;
        }
        asLines.push_back(sLine);
    }
    return asLines;
}

} // namespace requests
