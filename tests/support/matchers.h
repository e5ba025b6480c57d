// Matchers for sim::Fields: payloads, UCI options and the values of objects. They read "a=1 b='two words'".
// For the exact fields in their order, compare with sim::fields("a=1 b=2").
#pragma once

#include <gmock/gmock.h>

#include "host/words.h"

// At least these fields, in any order.
inline auto HasFields(std::string_view sFields)
{
    return testing::IsSupersetOf(sim::fields(sFields));
}

// Exactly these fields, in any order.
inline auto HasOnlyFields(std::string_view sFields)
{
    return testing::UnorderedElementsAreArray(sim::fields(sFields));
}
