#include "host/reply.h"

#include <algorithm>
#include <list>

#include "host/errors.h"

namespace sim {
namespace {

class ReplyWriter {
public:
    ReplyWriter(Database& xDatabase, const std::vector<std::string>& asPrepared)
        : m_xDatabase(xDatabase), m_asPrepared(asPrepared)
    {
    }

    std::vector<std::string> write(const Records& aReply)
    {
        // An object below an alias may have to wait for the one that brings the alias.
        std::list<Record> aWaiting(aReply.begin(), aReply.end());
        while (aWaiting.remove_if([this](const Record& xObject) { return settle(xObject); }) > 0) {
        }
        for (const Record& xObject : aWaiting)
            m_asErrors.push_back("no such object: " + xObject.sPath);
        for (const auto& [sPath, sParam] : m_aReferences)
            resolve(sPath, sParam);
        return m_asErrors;
    }

private:
    template <class Action>
    void noteError(Action fnAction)
    {
        try {
            fnAction();
        } catch (const Error& xError) {
            m_asErrors.emplace_back(xError.what());
        }
    }

    // False while its place in the database does not exist.
    bool settle(const Record& xObject)
    {
        bool bSettled = true;
        if (!refusalOf(xObject))
            noteError([&] { bSettled = apply(xObject); });
        return bSettled;
    }

    bool apply(const Record& xObject)
    {
        if (xObject.sPath.empty())
            throw Error("an object has no name");
        if ((xObject.unOper & (OBJ_ADD | OBJ_DEL | OBJ_MODIFY)) == 0)
            throw Error("no operation on " + xObject.sPath);

        const bool bDelete = (xObject.unOper & OBJ_DEL) != 0;
        const bool bAdd = !bDelete && (xObject.unOper & OBJ_ADD) != 0;
        Node* pxNode = bAdd ? add(xObject) : m_xDatabase.find(xObject.sPath);
        if (pxNode == nullptr)
            return !bAdd && wasRemoved(xObject.sPath);
        if (bDelete) {
            m_asRemoved.push_back(pxNode->path());
            m_xDatabase.remove(xObject.sPath);
        } else {
            setValues(*pxNode, xObject.aValues);
        }
        return true;
    }

    Node* add(const Record& xObject)
    {
        // What is no table came into being with its parent.
        const ObjectType* pxType = typeAt(xObject.sPath);
        Node* pxNode = m_xDatabase.find(xObject.sPath);
        if (pxType == nullptr || !pxType->bTable)
            return pxNode;
        if (pxNode == nullptr || std::count(m_asPrepared.begin(), m_asPrepared.end(), pxNode->path()) == 0)
            pxNode = m_xDatabase.add(xObject.sPath);
        if (pxNode != nullptr && (xObject.unFlag & FLAG_BOOKKEEPING) != 0)
            pxNode->makeVolatile();
        return pxNode;
    }

    // A request and the library's answer to it may both name an object that goes.
    bool wasRemoved(const std::string& sPath) const
    {
        const std::string sDotted = std::string(withoutDot(sPath)) + '.';
        return std::any_of(m_asRemoved.begin(), m_asRemoved.end(),
                           [&](const std::string& sRemoved) { return sDotted.starts_with(sRemoved); });
    }

    void setValues(Node& xNode, const Fields& aValues)
    {
        for (const Field& xField : aValues) {
            noteError([&] {
                xNode.set(xField.sName, xField.sValue);
                xNode.setVolatile(xField.sName, (xField.unFlag & FLAG_BOOKKEEPING) != 0);
                if (xField.sValue.starts_with("Device."))
                    m_aReferences.emplace_back(xNode.path(), xField.sName);
            });
        }
    }

    void resolve(const std::string& sPath, const std::string& sParam)
    {
        if (Node* pxNode = m_xDatabase.find(sPath))
            noteError(
                [&] { pxNode->set(sParam, m_xDatabase.resolveAliases(m_xDatabase.value(sPath + sParam))); });
    }

    Database& m_xDatabase;
    const std::vector<std::string>& m_asPrepared;
    std::vector<std::string> m_asRemoved;
    // The objects and parameters whose new values may hold aliases.
    std::vector<std::pair<std::string, std::string>> m_aReferences;
    std::vector<std::string> m_asErrors;
};

} // namespace

std::vector<std::string> applyReply(Database& xDatabase, const Records& aReply,
                                    const std::vector<std::string>& asPrepared)
{
    return ReplyWriter(xDatabase, asPrepared).write(aReply);
}

} // namespace sim
