// The kinds of objects in the host's database: the library's data model, and the few that it reads by name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ParamType {
    std::string sName;
    uint16_t unId = 0;
    std::string sDefault;
    // Of a ...NumberOfEntries: which of the object's children it counts.
    std::optional<size_t> unCountedChild;
};

struct ObjectType {
    // The last component of its path.
    std::string sName;
    uint16_t unOid = 0;
    bool bTable = false;
    std::vector<ParamType> aParams;
    std::vector<ObjectType> aChildren;

    std::optional<size_t> paramIndex(std::string_view sParam) const;
    std::optional<size_t> childIndex(std::string_view sChild) const;
};

// The type of "Device".
const ObjectType& rootType();
// The type of the object or table at a path, whether or not its instances exist; null for an unknown one.
const ObjectType* typeAt(std::string_view sPath);

} // namespace sim
