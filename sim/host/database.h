// The host's object database. Paths go with or without the final dot, and an instance's Alias may stand in
// the place of its number. What cannot be done is an Error.
#pragma once

#include "host/node.h"

namespace sim {

class Database {
public:
    // Without defaults of its own, as in some hosts, a value that no one has stored is empty.
    explicit Database(bool bDefaults = true)
        : m_pxRoot(std::make_unique<Node>(rootType(), "Device.", bDefaults))
    {
    }

    // Lays `path value` lines over what is there, making the instances that they name.
    // A path that ends in a dot only makes the instance. sSource names the text in an Error.
    void load(std::string_view sText, const std::string& sSource = "database");
    // Every instance and every value that is not its default, as such lines.
    std::string dump() const;

    // The value of "Device.IP.Interface.2.Name".
    std::string value(std::string_view sParamPath) const;
    Fields values(std::string_view sPath) const { return at(sPath).record().aValues; }
    // Sets values, making the numbered instances on the way. A table's path makes its next instance.
    Node& store(std::string_view sPath, const Fields& aValues = {});

    bool has(std::string_view sPath) const { return find(sPath) != nullptr; }
    Node* find(std::string_view sPath) const;
    Node& at(std::string_view sPath) const;
    // The object at the path, or the instances of the table at the path. "*" stands for any instance.
    std::vector<Node*> select(std::string_view sPath) const;
    // The paths of those, with numbers and the final dot.
    std::vector<std::string> paths(std::string_view sPath) const;

    // Makes a table's next instance, or the numbered instance that the path names.
    // Null when the object that should hold it does not exist.
    Node* add(std::string_view sPath);
    void remove(std::string_view sPath);
    // Removes the instances, and resets the values, that do not outlive a restart, and the hardware groups
    // unless they are kept.
    void forgetVolatile(bool bKeepGroups = false);

    // The value with each path in it that holds an alias turned into its numbered, dotted form.
    std::string resolveAliases(std::string_view sValue) const;

private:
    void loadLine(std::string_view sLine);

    std::unique_ptr<Node> m_pxRoot;
};

} // namespace sim
