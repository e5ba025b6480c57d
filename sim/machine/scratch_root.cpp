/*
 * Keeps the gateway's files in a fresh directory of the workstation and translates each gateway
 * path into a path below it. Every access goes through real(), which refuses a path that climbs
 * above "/" and puts m_sRoot in front of the rest. Symbolic links hold real paths, so linkTarget
 * and snapshot cut the root off again, and moveToCopy has to point the links at the new root. The
 * destructor removes whichever directory m_sRoot names at the end.
 */
#include "machine/scratch_root.h"

#include <filesystem>
#include <fstream>

#include "host/errors.h"
#include "host/words.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

std::string makeScratchDirectory()
{
    // Memory comes before /tmp because libuci syncs every commit to the disk.
    const char* apsPlaces[] = {std::getenv("TMPDIR"), "/dev/shm", "/tmp"};
    for (const char* psPlace : apsPlaces) {
        if (psPlace == nullptr || *psPlace == '\0')
            continue;
        // The path is made absolute because links store it, and a relative target would be
        // resolved from the link's own directory. mkdtemp replaces the six X in place, so sRoot
        // then holds the final name.
        std::string sRoot = (fs::absolute(psPlace) / "sl_sim.XXXXXX").string();
        if (mkdtemp(sRoot.data()) != nullptr)
            return sRoot;
    }
    throw Error("cannot make a scratch directory");
}

} // namespace

ScratchRoot::ScratchRoot() : m_sRoot(makeScratchDirectory()) {}

ScratchRoot::~ScratchRoot()
{
    std::error_code xIgnored;
    fs::remove_all(m_sRoot, xIgnored);
}

bool ScratchRoot::staysInside(std::string_view sPath)
{
    // The depth may never fall below zero on the way, even if the path comes back later. "/a/../b"
    // goes 1, 0, 1 and passes; "/a/../../b" goes 1, 0, -1 and fails.
    int nDepth = 0;
    for (const std::string_view sName : split(sPath, '/')) {
        if (sName == ".." && --nDepth < 0)
            return false;
        if (!sName.empty() && sName != "." && sName != "..")
            ++nDepth;
    }
    return sPath.starts_with('/');
}

std::string ScratchRoot::real(std::string_view sPath) const
{
    if (!staysInside(sPath))
        misuse("the path \"" + std::string(sPath) + "\" leaves the scratch root");
    // Without ".." the kernel cannot climb out through a link either.
    return m_sRoot + fs::path(sPath).lexically_normal().string();
}

bool ScratchRoot::exists(std::string_view sPath) const
{
    std::error_code xIgnored;
    return fs::exists(real(sPath), xIgnored);
}

std::string ScratchRoot::read(std::string_view sPath) const
{
    const std::string sReal = real(sPath);
    std::error_code xIgnored;
    // A directory reads as empty too. A link is followed to the file that it names.
    return fs::is_regular_file(sReal, xIgnored) ? readTextFile(sReal) : "";
}

std::vector<std::string> ScratchRoot::lines(std::string_view sPath) const
{
    const std::string sText = read(sPath);
    const std::vector<std::string_view> asLines = split(sText, '\n');
    // A final newline leaves an empty last piece, which is no line: "a\nb\n" gives "a" and "b". An
    // empty file gives no lines.
    return {asLines.begin(), asLines.end() - (asLines.back().empty() ? 1 : 0)};
}

unsigned ScratchRoot::mode(std::string_view sPath) const
{
    // This follows links. A missing file gives perms::unknown, which is 0xFFFF and not 0.
    return static_cast<unsigned>(fs::status(real(sPath)).permissions());
}

std::string ScratchRoot::linkTarget(std::string_view sPath) const
{
    const std::string sReal = real(sPath);
    return fs::is_symlink(sReal) ? fs::read_symlink(sReal).string().substr(m_sRoot.size()) : "";
}

std::map<std::string, std::string> ScratchRoot::snapshot() const
{
    std::map<std::string, std::string> aFiles;
    for (const fs::directory_entry& xEntry : fs::recursive_directory_iterator(m_sRoot)) {
        const std::string sPath = xEntry.path().string().substr(m_sRoot.size());
        // Links are tested first because is_regular_file looks through a link at its target.
        if (xEntry.is_symlink())
            aFiles[sPath] = "-> " + linkTarget(sPath);
        else if (xEntry.is_regular_file())
            aFiles[sPath] = read(sPath);
    }
    return aFiles;
}

void ScratchRoot::write(std::string_view sPath, std::string_view sText) const
{
    const fs::path xReal = real(sPath);
    std::error_code xIgnored;
    fs::create_directories(xReal.parent_path(), xIgnored);
    // The flush belongs to the test: an error that only shows when the buffer is written out would
    // be lost in the destructor. It also catches a directory that could not be made above.
    if (!(std::ofstream(xReal, std::ios::binary) << sText << std::flush))
        throw Error("cannot write " + std::string(sPath));
}

void ScratchRoot::makeDirectory(std::string_view sPath) const
{
    fs::create_directories(real(sPath));
}

void ScratchRoot::remove(std::string_view sPath) const
{
    std::error_code xIgnored;
    fs::remove_all(real(sPath), xIgnored);
}

void ScratchRoot::moveToCopy()
{
    const std::string sCopy = makeScratchDirectory();
    try {
        // Links are copied as they are, so at first they still point into the old directory; the
        // loop below makes them anew.
        fs::copy(m_sRoot, sCopy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        for (const fs::directory_entry& xEntry : fs::recursive_directory_iterator(sCopy)) {
            if (!xEntry.is_symlink())
                continue;
            const std::string sTarget = fs::read_symlink(xEntry.path()).string();
            if (sTarget.starts_with(m_sRoot + '/')) {
                fs::remove(xEntry.path());
                fs::create_symlink(sCopy + sTarget.substr(m_sRoot.size()), xEntry.path());
            }
        }
    } catch (const fs::filesystem_error& xError) {
        std::error_code xIgnored;
        fs::remove_all(sCopy, xIgnored);
        throw Error(std::string("cannot copy the scratch directory: ") + xError.what());
    }
    // The root changes only after the whole copy succeeded, so after an Error this object still
    // works in its first directory.
    m_sRoot = sCopy;
}

} // namespace sim
