// What the statements of a scenario do.
#include "scenario/scenario.h"

#include "host/errors.h"

namespace sim {
namespace {

using Outcomes = std::vector<Outcome>;

// The host would refuse these too, but could not tell on which line they stand.
void checkNames(const Clause& xObject)
{
    const ObjectType* pxType = typeAt(xObject.asArguments[0]);
    if (pxType == nullptr)
        throw Error("no such object: " + xObject.asArguments[0]);
    for (const Field& xField : xObject.aValues) {
        if (!pxType->paramIndex(xField.sName))
            throw Error(xObject.asArguments[0] + " has no parameter " + xField.sName);
    }
}

template <class Number>
Number number(const std::string& sText)
{
    const auto nValue = toNumber<Number>(sText);
    if (!nValue)
        throw Error('"' + sText + "\" is not a number that fits here");
    return *nValue;
}

uint32_t toNotificationId(const std::string& sText)
{
    const auto unId = toNumber<uint32_t>(sText) ? toNumber<uint32_t>(sText) : notificationId(sText);
    if (!unId)
        throw Error("unknown notification \"" + sText + '"');
    return *unId;
}

const std::string& gatewayPath(const std::string& sPath)
{
    if (!ScratchRoot::staysInside(sPath))
        throw Error('"' + sPath + "\" is not an absolute path of the gateway");
    return sPath;
}

void writeLines(const ScratchRoot& xFiles, const Words& asArguments)
{
    std::string sText;
    for (size_t unAt = 1; unAt < asArguments.size(); ++unAt)
        sText += asArguments[unAt] + '\n';
    xFiles.write(gatewayPath(asArguments[0]), sText);
}

void setCounters(IfStats& xStats, const Fields& aCounters)
{
    const std::map<std::string, uint64_t*> apunWide = {{"BytesSent", &xStats.unTxBytes},
                                                       {"BytesReceived", &xStats.unRxBytes},
                                                       {"PacketsSent", &xStats.unTxPackets},
                                                       {"PacketsReceived", &xStats.unRxPackets}};
    const std::map<std::string, uint32_t*> apunNarrow = {{"ErrorsSent", &xStats.unTxErrors},
                                                         {"ErrorsReceived", &xStats.unRxErrors},
                                                         {"MulticastPacketsReceived", &xStats.unRxMulticast}};
    for (const Field& xCounter : aCounters) {
        if (apunWide.contains(xCounter.sName))
            *apunWide.at(xCounter.sName) = number<uint64_t>(xCounter.sValue);
        else if (apunNarrow.contains(xCounter.sName))
            *apunNarrow.at(xCounter.sName) = number<uint32_t>(xCounter.sValue);
        else
            throw Error("the kernel has no counter " + xCounter.sName);
    }
}

void changeSurroundings(Gateway& xGateway, const Clause& xHead)
{
    const Words& asArguments = xHead.asArguments;
    if (xHead.sVerb == "store")
        xGateway.database().store(asArguments[0], xHead.aValues);
    else if (xHead.sVerb == "forget")
        xGateway.database().remove(asArguments[0]);
    else if (xHead.sVerb == "write")
        writeLines(xGateway.files(), asArguments);
    else if (xHead.sVerb == "remove")
        xGateway.files().remove(gatewayPath(asArguments[0]));
    else if (xHead.sVerb == "route")
        xGateway.machine().addRoute(asArguments[0], asArguments[1], asArguments[2]);
    else if (xHead.sVerb == "traffic")
        setCounters(xGateway.platform().aTraffic[asArguments[0]], xHead.aValues);
    else if (asArguments.empty() || asArguments[0] == "keep-groups")
        xGateway.restart(!asArguments.empty());
    else
        throw Error("restart knows only keep-groups");
}

Outcomes ticks(Gateway& xGateway, const Words& asArguments)
{
    const size_t unCount = asArguments.empty() ? 1 : number<uint16_t>(asArguments[0]);
    Outcomes aOutcomes;
    while (aOutcomes.size() < unCount && xGateway.platform().unTimerPeriod)
        aOutcomes.push_back(xGateway.tick());
    return aOutcomes;
}

Outcomes execute(Gateway& xGateway, const Statement& xStatement)
{
    const Clause& xHead = xStatement.xHead;
    if (xStatement.origin() != 0)
        return {xGateway.modify(xStatement.origin(), xStatement.records())};
    if (xHead.sVerb == "init")
        return {xGateway.init()};
    if (xHead.sVerb == "uninit")
        return {xGateway.uninit()};
    if (xHead.sVerb == "boot")
        return {xGateway.boot()};
    if (xHead.sVerb == "get")
        return {xGateway.get(xHead.asArguments[0])};
    if (xHead.sVerb == "notify")
        return {xGateway.notify(toNotificationId(xHead.asArguments[0]), xHead.aValues)};
    if (xHead.sVerb == "tick")
        return ticks(xGateway, xHead.asArguments);
    changeSurroundings(xGateway, xHead);
    return {};
}

} // namespace

std::vector<Outcome> play(Gateway& xGateway, const Statement& xStatement)
{
    for (const Clause& xObject : xStatement.aObjects)
        atLine(xStatement.sSource, xObject.nLine, [&] { checkNames(xObject); });
    return atLine(xStatement.sSource, xStatement.xHead.nLine, [&] { return execute(xGateway, xStatement); });
}

Outcome play(Gateway& xGateway, std::string_view sText, const std::string& sSource)
{
    Outcome xLast;
    for (const Statement& xStatement : parseScenario(sText, sSource)) {
        Outcomes aOutcomes = play(xGateway, xStatement);
        if (!aOutcomes.empty())
            xLast = std::move(aOutcomes.back());
    }
    return xLast;
}

Outcome playFile(Gateway& xGateway, const std::string& sFile)
{
    return play(xGateway, readTextFile(sFile), sFile);
}

} // namespace sim
