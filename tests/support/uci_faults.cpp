/*
 * Takes the library's four writing calls to libuci, by the linker's wrap option, and either
 * returns an error in libuci's place or passes them to the real function. All four share one
 * fault.
 */
#include "support/uci_faults.h"

#include "common/libuci.h"

namespace {

sim::Fault g_xWrites;
size_t g_unSentBefore = 0;

bool fails()
{
    if (!g_xWrites.strikes())
        return false;
    // Kept until the next strike overwrites it.
    g_unSentBefore = sim::Platform::current().aSent.size();
    return true;
}

} // namespace

sim::Fault& uciWrites()
{
    return g_xWrites;
}

size_t sentBeforeFailedWrite()
{
    return g_unSentBefore;
}

extern "C" {

decltype(uci_set) __real_uci_set;
decltype(uci_delete) __real_uci_delete;
decltype(uci_save) __real_uci_save;
decltype(uci_commit) __real_uci_commit;

int __wrap_uci_set(uci_context* pxContext, uci_ptr* pxPtr)
{
    // Tested before fails(), so that an option without a section does not reach the fault's count.
    const bool bHasPlace = pxPtr->s != nullptr || pxPtr->option == nullptr;
    return bHasPlace && fails() ? UCI_ERR_MEM : __real_uci_set(pxContext, pxPtr);
}

int __wrap_uci_delete(uci_context* pxContext, uci_ptr* pxPtr)
{
    return pxPtr->s != nullptr && fails() ? UCI_ERR_MEM : __real_uci_delete(pxContext, pxPtr);
}

int __wrap_uci_save(uci_context* pxContext, uci_package* pxPackage)
{
    return fails() ? UCI_ERR_IO : __real_uci_save(pxContext, pxPackage);
}

// An injected failure returns before libuci runs, so nothing is committed and the caller's package
// pointer is unchanged.
int __wrap_uci_commit(uci_context* pxContext, uci_package** ppxPackage, bool bOverwrite)
{
    return fails() ? UCI_ERR_IO : __real_uci_commit(pxContext, ppxPackage, bOverwrite);
}

} // extern "C"
