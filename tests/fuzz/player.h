// Turns arbitrary bytes into a sequence of requests on a simulated gateway, and watches what the library
// does.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Empty, or what went wrong: a leak, a secret in the log, or outside text in a command or a file's lines.
// Crashes are the sanitizers' to find.
std::string playInput(std::span<const uint8_t> aunInput);
