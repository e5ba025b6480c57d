// The simulator's two ways of saying no.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace sim {

// A mistake in a scenario, a factory database or a test.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Puts "source:line: " before an Error that the action raises.
template <class Action>
auto atLine(const std::string& sSource, int nLine, Action fnAction)
{
    try {
        return fnAction();
    } catch (const Error& xError) {
        throw Error(sSource + ':' + std::to_string(nLine) + ": " + xError.what());
    }
}

// The library did something that would crash or harm a real gateway.
[[noreturn]] inline void misuse(const std::string& sWhat)
{
    std::fprintf(stderr, "simulator: %s\n", sWhat.c_str());
    std::abort();
}

} // namespace sim
