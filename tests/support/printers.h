// How the simulator's records and the library's texts look in a failure message.
#pragma once

#include <ostream>

#include "common/text.h"
#include "host/records.h"
#include "machine/uci_file.h"

inline void PrintTo(Str sText, std::ostream* pxOut)
{
    *pxOut << '"' << sText.c_str() << '"';
}

template <size_t N>
void PrintTo(const Text<N>& sText, std::ostream* pxOut)
{
    PrintTo(Str(sText), pxOut);
}

namespace sim {

void PrintTo(const Field& xField, std::ostream* pxOut);
void PrintTo(const Fields& aFields, std::ostream* pxOut);
void PrintTo(const Record& xRecord, std::ostream* pxOut);
void PrintTo(const Message& xMessage, std::ostream* pxOut);
void PrintTo(const Refusal& xRefusal, std::ostream* pxOut);
void PrintTo(const ConfigSection& xSection, std::ostream* pxOut);

// For `EXPECT_EQ(xOutcome.nResult, 0) << xOutcome`.
std::ostream& operator<<(std::ostream& xOut, const Outcome& xOutcome);

} // namespace sim
