#include "scenario/report.h"

#include "scenario/changes.h"

namespace sim {
namespace {

constexpr size_t kWidth = 110;
constexpr size_t kTopicWidth = 9;
constexpr size_t kTextColumn = 2 + kTopicWidth;
constexpr size_t kHangingIndent = 4;

constexpr const char* kFault = "FAULT";

constexpr const char* kBold = "\033[1m";
constexpr const char* kFaint = "\033[2m";
constexpr const char* kCyan = "\033[36m";

// Breaks at blanks; the text begins in unColumn.
std::string wrapped(std::string_view sText, size_t unColumn)
{
    std::string sLines;
    size_t unAt = unColumn;
    for (const std::string_view sWord : split(sText, ' ')) {
        if (unAt > unColumn + kHangingIndent && unAt + sWord.size() > kWidth) {
            unAt = unColumn + kHangingIndent;
            sLines.back() = '\n';
            sLines.append(unAt, ' ');
        }
        sLines += std::string(sWord) + ' ';
        unAt += sWord.size() + 1;
    }
    return sLines.substr(0, sLines.find_last_not_of(' ') + 1);
}

std::string describe(const Clause& xClause)
{
    std::string sText = xClause.sVerb;
    // The lines of a file are shown, masked, among the changes.
    const size_t unShown = xClause.sVerb == "write" ? 1 : xClause.asArguments.size();
    for (size_t unAt = 0; unAt < unShown; ++unAt)
        sText += ' ' + xClause.asArguments[unAt];
    return sText + ' ' + toText(masked(xClause.aValues));
}

std::string describe(const Refusal& xRefusal)
{
    std::string sText = std::to_string(xRefusal.nCode) + ' ' + xRefusal.sPath;
    return xRefusal.sParam.empty() ? sText
                                   : sText + ' ' + toText(masked({{xRefusal.sParam, xRefusal.sValue}}));
}

std::string resultOf(const Outcome& xOutcome)
{
    const std::string sResult =
        xOutcome.nResult == 0 ? "ok" : "failed with " + std::to_string(xOutcome.nResult);
    return xOutcome.nCompared.value_or(0) != 0 ? "differs, activation " + sResult : sResult;
}

void noteEffects(const Outcome& xOutcome, Remarks& aRemarks)
{
    if (xOutcome.xRefusal)
        aRemarks.push_back({"refused", describe(*xOutcome.xRefusal)});
    for (const Message& xMessage : xOutcome.aSent)
        aRemarks.push_back(
            {"sent", notificationName(xMessage.unId) + ' ' + toText(masked(xMessage.aPayload))});
    for (const std::string& sCommand : xOutcome.asCommands)
        aRemarks.push_back({"ran", sCommand});
    for (const Outcome& xFollowUp : xOutcome.aFollowUps) {
        const std::string sName = notificationName(xFollowUp.xDelivered.value_or(Message()).unId);
        aRemarks.push_back({"then", sName + " comes back: " + resultOf(xFollowUp)});
        noteEffects(xFollowUp, aRemarks);
    }
}

// What a GET filled in.
void noteAnswers(const Database& xDatabase, const Outcome& xOutcome, Remarks& aRemarks)
{
    for (Record xObject : xOutcome.aReply) {
        const Fields aStored = xDatabase.values(xObject.sPath);
        std::erase_if(xObject.aValues,
                      [&](const Field& xField) { return aStored[xField.sName] == xField.sValue; });
        if (!xObject.aValues.empty())
            aRemarks.push_back({"answer", xObject.sPath + ' ' + toText(masked(xObject.aValues))});
    }
}

void takeLog(Machine& xMachine, bool bShowLog, Remarks& aRemarks)
{
    for (const LogLine& xLine : std::exchange(xMachine.aSyslog, {})) {
        if (bShowLog)
            aRemarks.push_back({"log", xLine.sText.substr(0, xLine.sText.find_last_not_of('\n') + 1)});
    }
    const std::string sConsole = std::exchange(xMachine.sConsole, {});
    for (const std::string_view sLine : split(sConsole, '\n')) {
        if (!sLine.empty())
            aRemarks.push_back({"printed", std::string(sLine)});
    }
}

Remarks playAndWatch(Gateway& xGateway, const Statement& xStatement, bool bShowLog)
{
    const Snapshot xBefore(xGateway);
    const size_t unLeakedBefore = xGateway.platform().xHeap.liveBlocks();
    // What a boot does is the subject of its own example, and would bury everything else.
    const bool bBrief = xStatement.xHead.sVerb == "boot";

    Remarks aRemarks;
    for (const Outcome& xOutcome : play(xGateway, xStatement)) {
        aRemarks.push_back({"result", resultOf(xOutcome)});
        if (xStatement.xHead.sVerb == "get")
            noteAnswers(xGateway.database(), xOutcome, aRemarks);
        if (!bBrief)
            noteEffects(xOutcome, aRemarks);
    }
    if (!bBrief) {
        const Remarks aChanges = Snapshot(xGateway).changesSince(xBefore);
        aRemarks.insert(aRemarks.end(), aChanges.begin(), aChanges.end());
    }
    takeLog(xGateway.machine(), bShowLog, aRemarks);

    for (const std::string& sError : xGateway.takeReplyErrors())
        aRemarks.push_back({kFault, "the reply could not be stored: " + sError});
    if (const size_t unLeaked = xGateway.platform().xHeap.liveBlocks() - unLeakedBefore)
        aRemarks.push_back({kFault, std::to_string(unLeaked) + " blocks of memory leaked"});
    return aRemarks;
}

class Printer {
public:
    Printer(std::ostream& xOut, bool bColour) : m_xOut(xOut), m_bColour(bColour) {}

    void print(const Statement& xStatement) const
    {
        m_xOut << painted(kFaint, xStatement.sComment);
        m_xOut << painted(kBold, "> " + wrapped(describe(xStatement.xHead), 2)) << '\n';
        for (const Clause& xObject : xStatement.aObjects)
            m_xOut << painted(kBold, "    " + wrapped(describe(xObject), 4)) << '\n';
    }

    void print(Remark xRemark) const
    {
        xRemark.sTopic.resize(kTopicWidth, ' ');
        m_xOut << "  " << painted(kCyan, xRemark.sTopic) << wrapped(xRemark.sText, kTextColumn) << '\n';
    }

private:
    std::string painted(const char* psColour, const std::string& sText) const
    {
        return m_bColour ? psColour + sText + "\033[0m" : sText;
    }

    std::ostream& m_xOut;
    bool m_bColour;
};

} // namespace

bool playAndReport(Gateway& xGateway, const std::vector<Statement>& aStatements, std::ostream& xOut,
                   ReportStyle xStyle)
{
    const Printer xPrinter(xOut, xStyle.bColour);
    bool bSound = true;
    for (const Statement& xStatement : aStatements) {
        xPrinter.print(xStatement);
        for (const Remark& xRemark : playAndWatch(xGateway, xStatement, xStyle.bShowLog)) {
            xPrinter.print(xRemark);
            bSound = bSound && xRemark.sTopic != kFault;
        }
        xOut << std::endl;
    }
    return bSound;
}

} // namespace sim
