#include "host/platform.h"

#include "host/errors.h"

namespace sim {
namespace {

Platform* g_pxCurrent = nullptr;

} // namespace

Heap::~Heap()
{
    for (void* pvBlock : m_apvLive)
        std::free(pvBlock);
}

void* Heap::allocate(size_t unCount, size_t unSize)
{
    void* pvBlock = std::calloc(unCount, unSize);
    if (pvBlock == nullptr)
        misuse("this machine cannot give the memory that was asked for");
    m_apvLive.insert(pvBlock);
    return pvBlock;
}

void Heap::release(void* pvBlock)
{
    checkLive(pvBlock);
    m_apvLive.erase(pvBlock);
    std::free(pvBlock);
}

void Heap::checkLive(void* pvBlock) const
{
    if (!m_apvLive.contains(pvBlock))
        misuse("a block was freed twice, or did not come from the zoba_ functions");
}

Platform::Platform()
{
    if (g_pxCurrent != nullptr)
        throw Error("there can be only one simulated host at a time");
    g_pxCurrent = this;
}

Platform::~Platform()
{
    g_pxCurrent = nullptr;
}

Platform& Platform::current()
{
    if (g_pxCurrent == nullptr)
        misuse("a platform function was called without a simulated host");
    return *g_pxCurrent;
}

int Platform::runCommand(const std::string& sCommand)
{
    asCommands.push_back(sCommand);
    if (xCommands.strikes())
        return kNotStarted;
    for (const auto& [sPart, nStatus] : aExitStatuses) {
        if (sCommand.find(sPart) != std::string::npos)
            return nStatus;
    }
    return fnShell ? fnShell(sCommand) : 0;
}

std::string Platform::nameOf(const Node& xNode) const
{
    return bFinalDots ? xNode.path() : std::string(withoutDot(xNode.path()));
}

} // namespace sim
