// One object of the database, with everything below it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "host/records.h"
#include "host/schema.h"

namespace sim {

class Node {
public:
    // By instance number. An object that is no table is the only entry, under 0.
    using Instances = std::map<uint32_t, std::unique_ptr<Node>>;

    // Starts with the defaults, or else empty, and with every child that is no table.
    Node(const ObjectType& xType, std::string sPath, bool bDefaults = true);

    const ObjectType& type() const { return m_xType; }
    // With numbers for instances and a final dot.
    const std::string& path() const { return m_sPath; }

    std::string valueAt(size_t unParam) const;
    // Empty when the object has no such parameter.
    std::optional<std::string> value(std::string_view sParam) const;
    // An Error for an unknown parameter, a count, and a value that is too long.
    void set(std::string_view sParam, std::string_view sValue);
    Record record() const;
    // The values that differ from a new object's, without the counts.
    Fields settings() const;
    // What a new object has.
    std::string defaultAt(size_t unParam) const
    {
        return m_bDefaults ? m_xType.aParams[unParam].sDefault : "";
    }

    const Instances& children(size_t unChild) const { return m_aChildren[unChild]; }
    Node& addInstance(size_t unChild, uint32_t unNumber);
    void removeInstance(size_t unChild, uint32_t unNumber) { m_aChildren[unChild].erase(unNumber); }
    // Visits this object, then all below it, each before its children.
    void visit(const std::function<void(const Node&)>& fnVisit) const;

    // Whether a restart forgets it.
    bool isVolatile() const { return m_bVolatile; }
    void makeVolatile() { m_bVolatile = true; }
    // A value holds for this run only when the answer that last set it said so: a restart returns it to its
    // default. Set without the flag, it is configuration from then on.
    void setVolatile(std::string_view sParam, bool bVolatile)
    {
        if (bVolatile)
            m_asVolatile.emplace(sParam);
        else
            m_asVolatile.erase(std::string(sParam));
    }
    // Does that, here and below.
    void resetVolatileValues();

private:
    const ObjectType& m_xType;
    std::string m_sPath;
    std::vector<std::string> m_asValues;
    std::vector<Instances> m_aChildren;
    bool m_bDefaults;
    bool m_bVolatile = false;
    std::set<std::string> m_asVolatile;
};

} // namespace sim
