#include "common/uci_access.h"

#include <stdlib.h>

#include "common/libuci.h"
#include "common/log.h"
#include "common/os.h"
#include "common/results.h"

namespace {

class UciContext {
public:
    explicit UciContext(Caller xCaller) : m_pxContext(os::openUci())
    {
        if (m_pxContext == nullptr)
            SL_LOG_FOR(xCaller, ERROR, "ENOMEM\n");
    }
    UciContext(const UciContext&) = delete;
    UciContext& operator=(const UciContext&) = delete;
    ~UciContext()
    {
        if (m_pxContext != nullptr)
            uci_free_context(m_pxContext);
    }

    uci_context* get() const { return m_pxContext; }

private:
    uci_context* m_pxContext;
};

// Looks the expression up in a new context, and gives both to fnAction.
template <class Action>
int withElement(Str sExpression, Action fnAction, Caller xCaller = {})
{
    if (sExpression.empty()) {
        SL_LOG_FOR(xCaller, ERROR, "Improper argument\n");
        return kErrBadUciArgument;
    }
    // The lookup cuts this text up and leaves pointers into it.
    UciExpression sCopy = sExpression;
    libucihelper_sanitizeInput(sCopy);

    const UciContext xContext(xCaller);
    if (xContext.get() == nullptr)
        return kErrNoMemory;
    uci_ptr xPtr = {};
    if (uci_lookup_ptr(xContext.get(), &xPtr, sCopy.data(), true) != UCI_OK) {
        SL_LOG_FOR(xCaller, ERROR, "Lookup failed\n");
        return kErrBadUciArgument;
    }
    return fnAction(xContext.get(), xPtr);
}

const char* valueOf(const uci_ptr& xPtr)
{
    if ((xPtr.flags & uci_ptr::UCI_LOOKUP_COMPLETE) == 0)
        return nullptr;
    if (xPtr.last->type == UCI_TYPE_SECTION)
        return xPtr.s->type;
    if (xPtr.last->type == UCI_TYPE_OPTION && xPtr.o->type == UCI_TYPE_STRING)
        return xPtr.o->v.string;
    return nullptr;
}

int commitPackage(uci_context* pxContext, Path sPackage)
{
    uci_ptr xPtr = {};
    if (uci_lookup_ptr(pxContext, &xPtr, sPackage.data(), true) != UCI_OK)
        return kErrBadUciArgument;
    const int nRet = uci_commit(pxContext, &xPtr.p, false) == UCI_OK ? 0 : -1;
    if (xPtr.p != nullptr)
        uci_unload(pxContext, xPtr.p);
    return nRet;
}

int commitAllPackages(uci_context* pxContext, Caller xCaller = {})
{
    char** ppsNames = nullptr;
    if (uci_list_configs(pxContext, &ppsNames) != UCI_OK || ppsNames == nullptr || ppsNames[0] == nullptr) {
        free(ppsNames);
        SL_LOG_FOR(xCaller, ERROR, "UCI not in order.\n");
        return -1;
    }

    // Another service's broken package must not fail our commit, nor its sound one hide that ours failed.
    bool bNetworkCommitted = false;
    for (char** ppsName = ppsNames; *ppsName != nullptr; ++ppsName) {
        if (commitPackage(pxContext, *ppsName) == 0 && Str(*ppsName) == "network")
            bNetworkCommitted = true;
    }
    free(ppsNames);
    return bNetworkCommitted ? 0 : -1;
}

} // namespace

void libucihelper_sanitizeInput(UciExpression& sExpression)
{
    for (const char* psAt = strchr(sExpression.c_str(), ';'); psAt != nullptr; psAt = strchr(psAt + 1, ';'))
        SL_LOG(ERROR, "Ignoring invalid character (%c) in uci config\n", *psAt);
    sl_remCharFromStr(sExpression.data(), ';');
}

int libucihelper_UCISet(Str sExpression)
{
    return withElement(sExpression, [](uci_context* pxContext, uci_ptr& xPtr) {
        return uci_set(pxContext, &xPtr) == UCI_OK && uci_save(pxContext, xPtr.p) == UCI_OK ? 0 : -1;
    });
}

int libucihelper_UCIDelete(Str sExpression)
{
    const Caller xHere;
    return withElement(sExpression, [xHere](uci_context* pxContext, uci_ptr& xPtr) -> int {
        if (xPtr.value != nullptr && !beginsWithNumber(xPtr.value))
            return kErrBadUciArgument;
        if (uci_delete(pxContext, &xPtr) != UCI_OK)
            return -1;
        if (uci_save(pxContext, xPtr.p) != UCI_OK) {
            SL_LOG_FOR(xHere, ERROR, "uci_save() failed\n");
            return -1;
        }
        return 0;
    });
}

int libucihelper_UCIGet(Str sExpression, size_t unCapacity, char* psValue)
{
    return withElement(sExpression, [=](uci_context*, const uci_ptr& xPtr) {
        const char* psFound = valueOf(xPtr);
        if (psFound == nullptr || strlen(psFound) >= unCapacity)
            return -1;
        copyText(psValue, unCapacity - 1, psFound);
        return 0;
    });
}

int libucihelper_UCICommit(Str sPackage)
{
    const UciContext xContext(Caller{});
    int nRet = kErrNoMemory;
    if (xContext.get() != nullptr) {
        const bool bAll = sPackage.empty() || sPackage.startsWithNoCase("all");
        nRet = bAll ? commitAllPackages(xContext.get()) : commitPackage(xContext.get(), sPackage);
    }
    if (nRet != 0)
        SL_LOG(ERROR, "UCI Commit failed\n");
    return nRet;
}
