/*
 * Reads the text of a UCI file line by line into a list of sections, each option going to the
 * section begun last.
 */
#include "machine/uci_file.h"

#include "host/errors.h"
#include "host/words.h"

namespace sim {

std::vector<ConfigSection> parseUci(std::string_view sText)
{
    std::vector<ConfigSection> aSections;
    while (!sText.empty()) {
        const Words asWords = takeLine(sText);
        if (asWords.empty())
            continue;
        // "config interface lan" gives the type "interface" and the name "lan"; without the third
        // word the name stays empty. An option before the first section is an error.
        if (asWords[0] == "config" && asWords.size() >= 2)
            aSections.push_back({asWords.size() > 2 ? asWords[2] : "", asWords[1], {}});
        else if ((asWords[0] == "option" || asWords[0] == "list") && asWords.size() == 3 &&
                 !aSections.empty())
            aSections.back().aOptions.push_back({asWords[1], asWords[2]});
        else
            throw Error("a line of a UCI file begins with " + asWords[0] + " and cannot be read");
    }
    return aSections;
}

} // namespace sim
