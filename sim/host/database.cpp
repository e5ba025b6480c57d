/*
 * Stores the configuration as a tree of typed nodes, and finds, creates, lists and removes them by
 * dotted path. select walks a path from the root, level by level; find and at narrow the result to
 * one node, and store creates what is missing on the way. load fills the tree from text, one
 * object or parameter a line, and dump writes such lines again. A path can end in a table's name
 * or in one of its instances, and namesTable draws that distinction for the other functions.
 */
#include "host/database.h"

#include <span>

#include "host/errors.h"
#include "host/words.h"

namespace sim {
namespace {

using Names = std::span<const std::string_view>;

// Leaves room for the next instance, and fits the int that the library reads it into.
constexpr uint32_t kHighestInstance = 1'000'000'000;

std::optional<uint32_t> toInstance(std::string_view sName)
{
    const auto unNumber = toNumber<uint32_t>(sName);
    // A leading zero is refused, so neither 0 nor 007 is an instance number and each instance has
    // a single spelling. front() is reached only after toNumber has accepted the name.
    return unNumber && sName.front() != '0' && *unNumber <= kHighestInstance ? unNumber : std::nullopt;
}

// "Device.IP.Interface.2." is "Device.IP.Interface" and "2".
std::pair<std::string_view, std::string_view> splitLast(std::string_view sPath)
{
    sPath = withoutDot(sPath);
    const size_t unDot = sPath.rfind('.');
    if (unDot == std::string_view::npos)
        return {"", sPath};
    return {sPath.substr(0, unDot), sPath.substr(unDot + 1)};
}

bool namesTable(std::string_view sPath)
{
    const ObjectType* pxType = typeAt(sPath);
    // A table and its instances share one type, so the parent has to decide. Above
    // Device.IP.Interface. stands Device.IP, which has another type, so the path names a table;
    // above Device.IP.Interface.2. stands the table with the same type, so it does not.
    return pxType != nullptr && pxType->bTable && typeAt(splitLast(sPath).first) != pxType;
}

Node* findInstance(const Node::Instances& aInstances, std::string_view sName)
{
    // A valid instance number is never tried as an alias, even when no instance has that number.
    if (const auto unNumber = toInstance(sName)) {
        const auto xFound = aInstances.find(*unNumber);
        return xFound != aInstances.end() ? xFound->second.get() : nullptr;
    }
    // Aliases can repeat, and then a reply means the one that it has just added.
    for (auto xAt = aInstances.rbegin(); xAt != aInstances.rend() && !sName.empty(); ++xAt) {
        if (xAt->second->value("Alias") == sName)
            return xAt->second.get();
    }
    return nullptr;
}

void collect(Node& xNode, Names asRest, std::vector<Node*>& apxFound)
{
    if (asRest.empty()) {
        apxFound.push_back(&xNode);
        return;
    }
    const auto unChild = xNode.type().childIndex(asRest[0]);
    if (!unChild)
        return;
    // Below a table the path goes on with an instance, so Interface.2 uses up two names, while a
    // plain object uses one. A table at the very end of the path, or one followed by a star, leads
    // into each of its instances.
    const bool bNamesInstance = xNode.type().aChildren[*unChild].bTable && asRest.size() > 1;
    const Names asBelow = asRest.subspan(bNamesInstance ? 2 : 1);
    if (!bNamesInstance || asRest[1] == "*") {
        for (const auto& [unNumber, pxChild] : xNode.children(*unChild))
            collect(*pxChild, asBelow, apxFound);
    } else if (Node* pxChild = findInstance(xNode.children(*unChild), asRest[1])) {
        collect(*pxChild, asBelow, apxFound);
    }
}

bool holdsAlias(std::string_view sPath)
{
    if (typeAt(sPath) == nullptr)
        return false;
    // Climbs towards the root one name at a time, so an alias in the middle of a path is found as
    // well as one at its end. Only a name directly below a table counts, and only if it is not a
    // number.
    for (; !sPath.empty(); sPath = splitLast(sPath).first) {
        const auto [sParent, sLast] = splitLast(sPath);
        if (namesTable(sParent) && !toNumber<uint64_t>(sLast))
            return true;
    }
    return false;
}

size_t childIndexOf(const Node& xParent, std::string_view sTable)
{
    const auto unChild = xParent.type().childIndex(splitLast(sTable).second);
    if (!unChild)
        throw Error("no such table: " + std::string(sTable));
    return *unChild;
}

} // namespace

void Database::load(std::string_view sText, const std::string& sSource)
{
    int nLine = 0;
    for (const std::string_view sLine : split(sText, '\n'))
        atLine(sSource, ++nLine, [&] { loadLine(trim(sLine)); });
}

void Database::loadLine(std::string_view sLine)
{
    if (sLine.empty() || sLine.starts_with('#'))
        return;
    const std::string_view sPath = sLine.substr(0, sLine.find_first_of(" \t"));
    const std::string_view sValue = trim(sLine.substr(sPath.size()));
    const auto [sObject, sParam] = splitLast(sPath);
    // A closing dot without a value creates just the object. Otherwise the last name is a
    // parameter: the line "Device.IP.Interface.2.Alias lan" sets Alias of instance 2 to lan, and
    // without lan it would set an empty value.
    if (sPath.ends_with('.') && sValue.empty())
        store(sPath);
    else if (namesTable(sObject))
        throw Error("an instance number is missing in " + std::string(sPath));
    else
        store(sObject).set(sParam, sValue);
}

std::string Database::dump() const
{
    std::string sText;
    m_pxRoot->visit([&sText](const Node& xNode) {
        // Instances get a line of their own, so that one without any settings still exists after
        // the text is loaded again.
        if (xNode.type().bTable)
            sText += xNode.path() + '\n';
        for (const Field& xField : xNode.settings())
            sText += xNode.path() + xField.sName + ' ' + xField.sValue + '\n';
    });
    return sText;
}

std::string Database::value(std::string_view sParamPath) const
{
    const auto [sObject, sParam] = splitLast(sParamPath);
    const auto sValue = at(sObject).value(sParam);
    if (!sValue)
        throw Error("no such parameter: " + std::string(sParamPath));
    return *sValue;
}

Node& Database::store(std::string_view sPath, const Fields& aValues)
{
    // find gives null for a table's path, so storing to Device.IP.Interface. adds another instance
    // on each call.
    Node* pxNode = find(sPath);
    if (pxNode == nullptr) {
        const ObjectType* pxType = typeAt(sPath);
        if (pxType == nullptr)
            throw Error("no such object: " + std::string(sPath));
        const std::string_view sParent = splitLast(sPath).first;
        // The recursion makes the ancestors first and ends at one that exists. It steps over a
        // table to the object that owns it, so Device.IP.Interface.2. continues with Device.IP.
        store(namesTable(sParent) ? splitLast(sParent).first : sParent);
        pxNode = pxType->bTable ? add(sPath) : find(sPath);
    }
    if (pxNode == nullptr)
        throw Error("no such object: " + std::string(sPath));
    for (const Field& xField : aValues)
        pxNode->set(xField.sName, xField.sValue);
    return *pxNode;
}

Node* Database::find(std::string_view sPath) const
{
    // Such a path can stand for several nodes, and picking the first would hide that.
    if (namesTable(sPath) || sPath.find('*') != std::string_view::npos)
        return nullptr;
    const std::vector<Node*> apxFound = select(sPath);
    return apxFound.empty() ? nullptr : apxFound.front();
}

Node& Database::at(std::string_view sPath) const
{
    Node* pxNode = find(sPath);
    if (pxNode == nullptr)
        throw Error("no such object: " + std::string(sPath));
    return *pxNode;
}

std::vector<Node*> Database::select(std::string_view sPath) const
{
    const std::vector<std::string_view> asNames = split(withoutDot(sPath), '.');
    std::vector<Node*> apxFound;
    if (asNames.front() == rootType().sName)
        collect(*m_pxRoot, Names(asNames).subspan(1), apxFound);
    return apxFound;
}

std::vector<std::string> Database::paths(std::string_view sPath) const
{
    std::vector<std::string> asPaths;
    for (const Node* pxNode : select(sPath))
        asPaths.push_back(pxNode->path());
    return asPaths;
}

Node* Database::add(std::string_view sPath)
{
    const bool bNext = namesTable(sPath);
    const std::string_view sTable = bNext ? sPath : splitLast(sPath).first;
    const auto unNamed = toInstance(splitLast(sPath).second);
    if (!namesTable(sTable) || (!bNext && !unNamed))
        throw Error("neither a table nor a numbered instance: " + std::string(sPath));
    // A missing parent is answered with null, unlike a bad path or a number already in use, which
    // throw.
    Node* pxParent = find(splitLast(sTable).first);
    if (pxParent == nullptr)
        return nullptr;

    const size_t unChild = childIndexOf(*pxParent, sTable);
    const Node::Instances& aInstances = pxParent->children(unChild);
    // New numbers follow the highest one and leave gaps alone: after 1 and 4 comes 5. An empty
    // table starts at 1.
    const uint32_t unNumber = unNamed.value_or(aInstances.empty() ? 1 : aInstances.rbegin()->first + 1);
    if (aInstances.contains(unNumber))
        throw Error("exists already: " + std::string(sPath));
    return &pxParent->addInstance(unChild, unNumber);
}

void Database::remove(std::string_view sPath)
{
    // path() gives the number even when sPath used an alias. The string must be kept in a
    // variable, since sTable and sNumber are views into it.
    const std::string sNumbered = at(sPath).path();
    const auto [sTable, sNumber] = splitLast(sNumbered);
    const auto unNumber = toNumber<uint32_t>(sNumber);
    if (!unNumber)
        throw Error("not an instance of a table: " + std::string(sPath));
    Node& xParent = at(splitLast(sTable).first);
    xParent.removeInstance(childIndexOf(xParent, sTable), *unNumber);
}

void Database::forgetVolatile(bool bKeepGroups)
{
    std::vector<std::string> asPaths;
    m_pxRoot->visit([&asPaths, bKeepGroups](const Node& xNode) {
        // The hardware is reported anew at every start.
        const bool bGroup = xNode.type().sName == "WANGroup" || xNode.type().sName == "LANGroup";
        // Only the paths are gathered here; removing a node now would change the tree while visit
        // is walking it.
        if (xNode.isVolatile() || (bGroup && !bKeepGroups))
            asPaths.push_back(xNode.path());
    });
    // Backwards, so that children go before their parents.
    for (auto xAt = asPaths.rbegin(); xAt != asPaths.rend(); ++xAt)
        remove(*xAt);
    m_pxRoot->resetVolatileValues();
}

std::string Database::resolveAliases(std::string_view sValue) const
{
    std::string sResolved;
    // Pieces that are not paths with an alias pass unchanged, and an alias that matches nothing
    // makes at throw. Each piece adds a comma and the last one is dropped below, which relies on
    // split giving at least one piece even for an empty value.
    for (const std::string_view sPiece : split(sValue, ','))
        sResolved += (holdsAlias(sPiece) ? at(sPiece).path() : std::string(sPiece)) + ',';
    sResolved.pop_back();
    return sResolved;
}

} // namespace sim
