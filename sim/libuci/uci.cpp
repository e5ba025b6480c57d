#include "uci.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <utility>

#include "files.h"
#include "package.h"

using namespace standin;

struct uci_package {
    uci_element xElement = {UCI_TYPE_PACKAGE};
    std::string sName;
    Sections axSections;
    std::string sUnsaved; // the journal of what only this context knows so far
};

struct uci_context {
    std::string sConfDir = "/etc/config";
    std::string sSaveDir = "/tmp/.uci";
    std::list<uci_package> axPackages;
};

namespace {

// Callers are C or built without exceptions. Only a failed allocation throws here.
template <class Body>
int guarded(bool bArgumentsValid, Body fnBody) noexcept
{
    try {
        return bArgumentsValid ? fnBody() : UCI_ERR_INVAL;
    } catch (...) {
        return UCI_ERR_MEM;
    }
}

std::string_view orEmpty(const char* psText)
{
    return psText != nullptr ? psText : "";
}

std::string journalPath(const uci_context& xContext, const std::string& sName)
{
    return xContext.sSaveDir + '/' + sName;
}

int readPackage(const uci_context& xContext, uci_package& xPackage, std::string_view sJournal)
{
    std::string sText;
    if (!File(xContext.sConfDir + '/' + xPackage.sName, O_RDONLY).read(sText))
        return UCI_ERR_NOTFOUND;
    if (!parsePackage(sText, xPackage.axSections))
        return UCI_ERR_PARSE;
    replayJournal(sJournal, xPackage.axSections);
    return UCI_OK;
}

int loadPackage(uci_context& xContext, const std::string& sName, uci_package*& pxPackage)
{
    pxPackage = findNamed(xContext.axPackages, sName);
    if (pxPackage != nullptr)
        return UCI_OK;
    std::string sJournal;
    const File xJournal(journalPath(xContext, sName), O_RDONLY);
    if (xJournal.isOpen() && !(xJournal.lock() && xJournal.read(sJournal)))
        return UCI_ERR_IO;
    uci_package xPackage;
    xPackage.sName = sName;
    const int nRet = readPackage(xContext, xPackage, sJournal);
    if (nRet == UCI_OK)
        pxPackage = &xContext.axPackages.emplace_back(std::move(xPackage));
    return nRet;
}

// Ends the text at the separator and returns what follows; null without one.
char* cutAt(char* psText, char cSeparator)
{
    char* psFound = psText != nullptr ? strchr(psText, cSeparator) : nullptr;
    if (psFound == nullptr)
        return nullptr;
    *psFound = '\0';
    return psFound + 1;
}

bool splitExpression(char* psText, uci_ptr& xPtr)
{
    xPtr.package = psText;
    xPtr.value = cutAt(psText, '=');
    char* psSection = cutAt(psText, '.');
    xPtr.section = psSection;
    xPtr.option = cutAt(psSection, '.');
    return isPackageName(xPtr.package) && (xPtr.option == nullptr || isName(xPtr.option)) &&
           isValue(orEmpty(xPtr.value));
}

// "@type[index]", where a negative index counts from the end. False when the text has another form.
bool findByIndex(Sections& axSections, std::string_view sText, Section*& pxFound)
{
    const size_t unOpen = sText.find('[');
    int nIndex = 0;
    if (!sText.starts_with('@') || !sText.ends_with(']') || unOpen == sText.npos ||
        !parseNumber(sText.substr(unOpen + 1, sText.size() - unOpen - 2), nIndex))
        return false;
    std::vector<Section*> apxOfType;
    for (Section& xSection : axSections) {
        if (xSection.sType == sText.substr(1, unOpen - 1))
            apxOfType.push_back(&xSection);
    }
    if (nIndex < 0)
        nIndex += static_cast<int>(apxOfType.size());
    pxFound =
        nIndex >= 0 && nIndex < std::ssize(apxOfType) ? apxOfType[static_cast<size_t>(nIndex)] : nullptr;
    return true;
}

// Fills in everything below the package.
void pointAt(uci_ptr& xPtr, Section* pxSection)
{
    Option* pxOption = pxSection != nullptr ? findNamed(pxSection->axOptions, orEmpty(xPtr.option)) : nullptr;
    xPtr.s = pxSection;
    xPtr.o = pxOption;
    xPtr.last = pxSection != nullptr ? &pxSection->xElement : &xPtr.p->xElement;
    if (pxOption != nullptr)
        xPtr.last = &pxOption->xElement;
    const bool bComplete =
        (xPtr.section == nullptr || pxSection != nullptr) && (xPtr.option == nullptr || pxOption != nullptr);
    xPtr.flags = bComplete ? uci_ptr::UCI_LOOKUP_COMPLETE : decltype(xPtr.flags){};
}

int lookup(uci_context& xContext, uci_ptr& xPtr, char* psText, bool bExtended)
{
    xPtr = {};
    if (!splitExpression(psText, xPtr))
        return UCI_ERR_PARSE;
    if (const int nRet = loadPackage(xContext, xPtr.package, xPtr.p); nRet != UCI_OK)
        return nRet;
    Section* pxSection = nullptr;
    if (isName(orEmpty(xPtr.section)))
        pxSection = findNamed(xPtr.p->axSections, xPtr.section);
    else if (xPtr.section != nullptr &&
             !(bExtended && findByIndex(xPtr.p->axSections, xPtr.section, pxSection)))
        return UCI_ERR_INVAL;
    pointAt(xPtr, pxSection);
    return UCI_OK;
}

bool isComplete(const uci_ptr& xPtr)
{
    return (xPtr.flags & uci_ptr::UCI_LOOKUP_COMPLETE) != 0;
}

bool namesSection(const uci_ptr* pxPtr)
{
    return pxPtr != nullptr && pxPtr->p != nullptr && pxPtr->section != nullptr;
}

int change(uci_ptr& xPtr, Action eAction)
{
    // A copy, since the change may remove the section.
    const std::string sSection = xPtr.s != nullptr ? static_cast<Section*>(xPtr.s)->sName : xPtr.section;
    const Change xChange = {eAction, sSection, orEmpty(xPtr.option), orEmpty(xPtr.value)};
    xPtr.p->sUnsaved += formatChange(xChange);
    applyChange(xPtr.p->axSections, xChange);
    pointAt(xPtr, findNamed(xPtr.p->axSections, sSection));
    return UCI_OK;
}

int setElement(uci_ptr& xPtr)
{
    if (xPtr.s == nullptr && (xPtr.option != nullptr || !isName(xPtr.section)))
        return UCI_ERR_INVAL;
    if (xPtr.value[0] == '\0')
        return isComplete(xPtr) ? change(xPtr, Action::Remove) : UCI_OK;
    if (xPtr.option == nullptr && !isType(xPtr.value))
        return UCI_ERR_INVAL;
    return change(xPtr, Action::Set);
}

int deleteElement(uci_ptr& xPtr)
{
    if (!isComplete(xPtr))
        return UCI_ERR_NOTFOUND;
    if (xPtr.o == nullptr || xPtr.o->type != UCI_TYPE_LIST || orEmpty(xPtr.value).empty())
        return change(xPtr, Action::Remove);
    int nIndex = 0;
    return parseNumber(xPtr.value, nIndex) ? change(xPtr, Action::RemoveAt) : UCI_ERR_INVAL;
}

int save(const uci_context& xContext, uci_package& xPackage)
{
    if (xPackage.sUnsaved.empty())
        return UCI_OK;
    mkdir(xContext.sSaveDir.c_str(), 0700);
    const File xJournal(journalPath(xContext, xPackage.sName), O_WRONLY | O_CREAT | O_APPEND);
    if (!xJournal.lock() || !xJournal.write(xPackage.sUnsaved))
        return UCI_ERR_IO;
    xPackage.sUnsaved.clear();
    return UCI_OK;
}

int unload(uci_context& xContext, const uci_package* pxPackage)
{
    const size_t unRemoved =
        xContext.axPackages.remove_if([=](const uci_package& xPackage) { return &xPackage == pxPackage; });
    return unRemoved != 0 ? UCI_OK : UCI_ERR_INVAL;
}

// Starts again from the file, since others may have changed it or the journal since the lookup.
int commit(uci_context& xContext, uci_package*& pxPackage)
{
    if (const int nRet = save(xContext, *pxPackage); nRet != UCI_OK)
        return nRet;
    uci_package xFresh;
    xFresh.sName = pxPackage->sName;
    const File xJournal(journalPath(xContext, xFresh.sName), O_RDWR);
    if (!xJournal.isOpen())
        return errno == ENOENT ? UCI_OK : UCI_ERR_IO;
    std::string sJournal;
    if (!xJournal.lock() || !xJournal.read(sJournal))
        return UCI_ERR_IO;
    if (sJournal.empty())
        return UCI_OK;
    if (const int nRet = readPackage(xContext, xFresh, sJournal); nRet != UCI_OK)
        return nRet;
    // The journal is emptied, not removed: another process may be waiting for its lock.
    const std::string sText = formatPackage(xFresh.axSections);
    if (!replaceFile(xContext.sConfDir, xFresh.sName, sText) || !xJournal.clear())
        return UCI_ERR_IO;
    // Read back, because unnamed sections go by their place in the file.
    xFresh.axSections.clear();
    parsePackage(sText, xFresh.axSections);
    return unload(xContext, std::exchange(pxPackage, &xContext.axPackages.emplace_back(std::move(xFresh))));
}

int listPackages(const uci_context& xContext, char**& ppsNames)
{
    std::vector<std::string> asNames = listDirectory(xContext.sConfDir);
    std::erase_if(asNames, [](const std::string& sName) { return !isPackageName(sName); });
    if (asNames.empty())
        return UCI_ERR_NOTFOUND;
    size_t unSize = sizeof(char*);
    for (const std::string& sName : asNames)
        unSize += sizeof(char*) + sName.size() + 1;
    char** ppsEntry = static_cast<char**>(malloc(unSize));
    if (ppsEntry == nullptr)
        return UCI_ERR_MEM;
    ppsNames = ppsEntry;
    char* psFree = reinterpret_cast<char*>(ppsEntry + asNames.size() + 1);
    for (const std::string& sName : asNames) {
        *ppsEntry++ = psFree;
        psFree = stpcpy(psFree, sName.c_str()) + 1;
    }
    *ppsEntry = nullptr;
    return UCI_OK;
}

int setDirectory(std::string& sDirectory, const char* psDirectory)
{
    sDirectory = psDirectory;
    return UCI_OK;
}

} // namespace

uci_context* uci_alloc_context()
{
    try {
        return new uci_context;
    } catch (...) {
        return nullptr;
    }
}

void uci_free_context(uci_context* pxContext)
{
    delete pxContext;
}

int uci_set_confdir(uci_context* pxContext, const char* psDirectory)
{
    return guarded(pxContext && psDirectory, [&] { return setDirectory(pxContext->sConfDir, psDirectory); });
}

int uci_set_savedir(uci_context* pxContext, const char* psDirectory)
{
    return guarded(pxContext && psDirectory, [&] { return setDirectory(pxContext->sSaveDir, psDirectory); });
}

int uci_list_configs(uci_context* pxContext, char*** pppsNames)
{
    return guarded(pxContext && pppsNames, [&] { return listPackages(*pxContext, *pppsNames); });
}

int uci_lookup_ptr(uci_context* pxContext, uci_ptr* pxPtr, char* psText, bool bExtended)
{
    return guarded(pxContext && pxPtr && psText,
                   [&] { return lookup(*pxContext, *pxPtr, psText, bExtended); });
}

int uci_set(uci_context* pxContext, uci_ptr* pxPtr)
{
    return guarded(pxContext && namesSection(pxPtr) && pxPtr->value, [&] { return setElement(*pxPtr); });
}

int uci_add_list(uci_context* pxContext, uci_ptr* pxPtr)
{
    return guarded(pxContext && namesSection(pxPtr) && pxPtr->s && pxPtr->option && pxPtr->value,
                   [&] { return change(*pxPtr, Action::Append); });
}

int uci_delete(uci_context* pxContext, uci_ptr* pxPtr)
{
    return guarded(pxContext && namesSection(pxPtr), [&] { return deleteElement(*pxPtr); });
}

int uci_save(uci_context* pxContext, uci_package* pxPackage)
{
    return guarded(pxContext && pxPackage, [&] { return save(*pxContext, *pxPackage); });
}

int uci_commit(uci_context* pxContext, uci_package** ppxPackage, bool bOverwrite)
{
    return guarded(pxContext && ppxPackage && *ppxPackage && !bOverwrite,
                   [&] { return commit(*pxContext, *ppxPackage); });
}

int uci_unload(uci_context* pxContext, uci_package* pxPackage)
{
    return guarded(pxContext && pxPackage, [&] { return unload(*pxContext, pxPackage); });
}
