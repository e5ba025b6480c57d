// The few commands whose effect the library reads back. No process is ever started.
#include <fcntl.h>
#include <unistd.h>

#include "common/libuci.h"
#include "host/errors.h"
#include "host/words.h"
#include "machine/machine.h"

namespace sim {
namespace {

constexpr int kSyntaxError = 2;

// Goes through Machine::open and not ScratchRoot::write, so that a command's output to a control
// file under /proc is kept like the library's own. A short write counts as a failure.
bool writeFile(const Machine& xMachine, const std::string& sPath, const std::string& sText)
{
    const int nFd = xMachine.open(sPath, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (nFd < 0)
        return false;
    const bool bWritten = write(nFd, sText.data(), sText.size()) == static_cast<ssize_t>(sText.size());
    close(nFd);
    return bWritten;
}

// As the uci tool does, this leaves the change pending.
bool addToList(const Machine& xMachine, std::string sExpression)
{
    uci_context* pxContext = xMachine.openUci();
    if (pxContext == nullptr)
        return false;
    uci_ptr xPtr = {};
    // uci_lookup_ptr cuts the expression up in place and leaves xPtr pointing into it, which is
    // why sExpression is a copy of its own and must outlive these calls.
    const bool bAdded = uci_lookup_ptr(pxContext, &xPtr, sExpression.data(), true) == UCI_OK &&
                        uci_add_list(pxContext, &xPtr) == UCI_OK && uci_save(pxContext, xPtr.p) == UCI_OK;
    uci_free_context(pxContext);
    return bAdded;
}

bool echo(const Machine& xMachine, const Words& asWords)
{
    std::string sLine;
    // Joins the words between "echo" and ">" with single blanks: "echo a b > /f" has five words,
    // so words 1 and 2 become "a b". With none between, the file gets an empty line.
    for (size_t unAt = 1; unAt + 2 < asWords.size(); ++unAt)
        sLine += (unAt > 1 ? " " : "") + asWords[unAt];
    return writeFile(xMachine, asWords.back(), sLine + '\n');
}

bool makeLink(const ScratchRoot& xFiles, const std::string& sTarget, const std::string& sLink)
{
    // symlink fails if the name is taken, so the old link goes first, as -f asks. The target is
    // stored as a real path, or the kernel would look for it in the workstation's own "/".
    unlink(xFiles.real(sLink).c_str());
    return symlink(xFiles.real(sTarget).c_str(), xFiles.real(sLink).c_str()) == 0;
}

bool controlAtm(Machine& xMachine, const Words& asWords)
{
    // The first -c or -k with a word after it decides: "-c 0" makes nas0 and "-k 0" takes it away.
    // Making one that exists or removing one that does not is a failure.
    for (size_t unAt = 1; unAt + 1 < asWords.size(); ++unAt) {
        if (asWords[unAt] == "-c")
            return xMachine.asInterfaces.insert("nas" + asWords[unAt + 1]).second;
        if (asWords[unAt] == "-k")
            return xMachine.asInterfaces.erase("nas" + asWords[unAt + 1]) == 1;
    }
    return false;
}

bool run(Machine& xMachine, const Words& asWords)
{
    const ScratchRoot& xFiles = xMachine.xFiles;
    const std::string& sTool = asWords.front();
    const size_t unCount = asWords.size();
    if (sTool == "uci" && unCount == 3 && asWords[1] == "add_list")
        return addToList(xMachine, asWords[2]);
    if (sTool == "echo" && unCount >= 3 && asWords[unCount - 2] == ">")
        return echo(xMachine, asWords);
    if (sTool == "cp" && unCount == 3)
        return xFiles.exists(asWords[1]) && writeFile(xMachine, asWords[2], xFiles.read(asWords[1]));
    if (sTool == "ln" && unCount == 4 && asWords[1] == "-sf")
        return makeLink(xFiles, asWords[2], asWords[3]);
    if (sTool == "/usr/sbin/br2684ctl")
        return controlAtm(xMachine, asWords);
    // The last word is the path, whatever flags stand before it. A missing file is no failure.
    if (sTool == "rm" && unCount >= 2)
        xFiles.remove(asWords.back());
    return true;
}

} // namespace

int Machine::carryOut(const std::string& sCommand)
{
    Words asWords;
    try {
        std::string_view sRest = sCommand;
        asWords = takeLine(sRest);
    } catch (const Error&) {
        return kSyntaxError;
    }
    // A background command is carried out like any other, so its effect is there when this
    // returns.
    if (!asWords.empty() && asWords.back() == "&")
        asWords.pop_back();
    return asWords.empty() || run(*this, asWords) ? 0 : 1;
}

} // namespace sim
