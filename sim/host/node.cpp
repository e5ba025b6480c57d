#include "host/node.h"

#include "host/errors.h"

namespace sim {

Node::Node(const ObjectType& xType, std::string sPath, bool bDefaults)
    : m_xType(xType), m_sPath(std::move(sPath)), m_aChildren(xType.aChildren.size()), m_bDefaults(bDefaults)
{
    m_asValues.reserve(xType.aParams.size());
    for (size_t unParam = 0; unParam < xType.aParams.size(); ++unParam)
        m_asValues.push_back(defaultAt(unParam));
    for (size_t unChild = 0; unChild < m_aChildren.size(); ++unChild) {
        const ObjectType& xChild = xType.aChildren[unChild];
        if (!xChild.bTable)
            m_aChildren[unChild][0] =
                std::make_unique<Node>(xChild, m_sPath + xChild.sName + '.', m_bDefaults);
    }
}

std::string Node::valueAt(size_t unParam) const
{
    const std::optional<size_t>& unCounted = m_xType.aParams[unParam].unCountedChild;
    return unCounted ? std::to_string(m_aChildren[*unCounted].size()) : m_asValues[unParam];
}

std::optional<std::string> Node::value(std::string_view sParam) const
{
    const auto unParam = m_xType.paramIndex(sParam);
    return unParam ? std::optional(valueAt(*unParam)) : std::nullopt;
}

void Node::set(std::string_view sParam, std::string_view sValue)
{
    const auto unParam = m_xType.paramIndex(sParam);
    if (!unParam)
        throw Error(m_sPath + " has no parameter " + std::string(sParam));
    if (m_xType.aParams[*unParam].unCountedChild)
        throw Error(m_sPath + std::string(sParam) + " is counted by the host");
    if (sValue.size() >= MAX_VALUE_SIZE)
        throw Error("the value of " + m_sPath + std::string(sParam) + " is too long");
    m_asValues[*unParam] = sValue;
}

Record Node::record() const
{
    Record xRecord = {.sPath = m_sPath, .unOper = OBJ_GET, .unOid = m_xType.unOid};
    for (size_t unParam = 0; unParam < m_asValues.size(); ++unParam) {
        const ParamType& xParam = m_xType.aParams[unParam];
        xRecord.aValues.push_back({xParam.sName, valueAt(unParam), xParam.unId});
    }
    return xRecord;
}

Fields Node::settings() const
{
    Fields aSettings;
    for (size_t unParam = 0; unParam < m_asValues.size(); ++unParam) {
        if (m_asValues[unParam] != defaultAt(unParam))
            aSettings.push_back({m_xType.aParams[unParam].sName, m_asValues[unParam]});
    }
    return aSettings;
}

Node& Node::addInstance(size_t unChild, uint32_t unNumber)
{
    const ObjectType& xChild = m_xType.aChildren[unChild];
    std::unique_ptr<Node>& pxNode = m_aChildren[unChild][unNumber];
    pxNode = std::make_unique<Node>(xChild, m_sPath + xChild.sName + '.' + std::to_string(unNumber) + '.',
                                    m_bDefaults);
    return *pxNode;
}

void Node::resetVolatileValues()
{
    for (size_t unParam = 0; unParam < m_asValues.size(); ++unParam) {
        if (m_asVolatile.contains(m_xType.aParams[unParam].sName))
            m_asValues[unParam] = defaultAt(unParam);
    }
    for (const Instances& aInstances : m_aChildren) {
        for (const auto& [unNumber, pxNode] : aInstances)
            pxNode->resetVolatileValues();
    }
}

void Node::visit(const std::function<void(const Node&)>& fnVisit) const
{
    fnVisit(*this);
    for (const Instances& aInstances : m_aChildren) {
        for (const auto& [unNumber, pxNode] : aInstances)
            pxNode->visit(fnVisit);
    }
}

} // namespace sim
