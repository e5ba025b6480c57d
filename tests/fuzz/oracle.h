// What must hold after any request, whatever it carried.
#pragma once

#include "gateway.h"

// Every secret holds this character, and no other text does.
inline constexpr char kSecretMark = '~';

// Each gives what is wrong, or an empty text.
std::string checkCommand(const std::string& sCommand);
std::string checkGateway(sim::Gateway& xGateway);
