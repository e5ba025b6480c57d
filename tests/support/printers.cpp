/*
 * Writes the simulator's records as text for GoogleTest, which finds each PrintTo by
 * argument-dependent lookup, so they stand in namespace sim. The Outcome operator reaches them
 * through PrintToString().
 */
#include "support/printers.h"

#include <gtest/gtest.h>

#include "host/words.h"

namespace sim {

void PrintTo(const Field& xField, std::ostream* pxOut)
{
    *pxOut << toText({xField});
}

// The braces keep an empty list visible in the message.
void PrintTo(const Fields& aFields, std::ostream* pxOut)
{
    *pxOut << '{' << toText(aFields) << '}';
}

void PrintTo(const Record& xRecord, std::ostream* pxOut)
{
    *pxOut << xRecord.sPath << " (operation " << xRecord.unOper << ") " << toText(xRecord.aValues);
}

void PrintTo(const Message& xMessage, std::ostream* pxOut)
{
    *pxOut << notificationName(xMessage.unId) << ' ' << toText(xMessage.aPayload);
}

void PrintTo(const Refusal& xRefusal, std::ostream* pxOut)
{
    *pxOut << xRefusal.nCode << " for " << xRefusal.sPath;
    // Code 5 for path "A." prints "5 for A.", and with parameter B and value 1 it prints "5 for A.
    // B=1".
    if (!xRefusal.sParam.empty())
        *pxOut << ' ' << xRefusal.sParam << '=' << xRefusal.sValue;
}

void PrintTo(const ConfigSection& xSection, std::ostream* pxOut)
{
    *pxOut << xSection.sType << ' ' << xSection.sName << ' ' << toText(xSection.aOptions);
}

// Line breaks go before the entries, so an outcome without any is just "result 0".
std::ostream& operator<<(std::ostream& xOut, const Outcome& xOutcome)
{
    xOut << "result " << xOutcome.nResult;
    for (const Record& xObject : xOutcome.aReply)
        xOut << "\n  reply " << testing::PrintToString(xObject);
    for (const Message& xMessage : xOutcome.aSent)
        xOut << "\n  sent " << testing::PrintToString(xMessage);
    for (const std::string& sCommand : xOutcome.asCommands)
        xOut << "\n  ran " << sCommand;
    return xOut;
}

} // namespace sim
