#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace standin {

File::File(const std::string& sPath, int nFlags) : File(open(sPath.c_str(), nFlags | O_CLOEXEC, 0600)) {}

File::~File()
{
    if (isOpen())
        close(m_nDescriptor);
}

bool File::lock() const
{
    return flock(m_nDescriptor, LOCK_EX) == 0;
}

bool File::read(std::string& sContent) const
{
    char acBlock[4096];
    ssize_t nCount = 0;
    while ((nCount = ::read(m_nDescriptor, acBlock, sizeof acBlock)) > 0)
        sContent.append(acBlock, static_cast<size_t>(nCount));
    return nCount == 0;
}

bool File::write(std::string_view sContent) const
{
    return ::write(m_nDescriptor, sContent.data(), sContent.size()) == std::ssize(sContent);
}

bool File::clear() const
{
    return ftruncate(m_nDescriptor, 0) == 0;
}

bool replaceFile(const std::string& sDirectory, const std::string& sName, std::string_view sContent)
{
    const std::string sPath = sDirectory + '/' + sName;
    struct stat xOld = {};
    if (stat(sPath.c_str(), &xOld) != 0)
        return false;
    // The dots keep it from being listed as a package.
    std::string sNewPath = sDirectory + "/." + sName + ".XXXXXX";
    const File xNew(mkostemp(sNewPath.data(), O_CLOEXEC));
    if (!xNew.isOpen())
        return false;
    if (xNew.write(sContent) && chmod(sNewPath.c_str(), xOld.st_mode & 07777) == 0 &&
        rename(sNewPath.c_str(), sPath.c_str()) == 0)
        return true;
    unlink(sNewPath.c_str());
    return false;
}

std::vector<std::string> listDirectory(const std::string& sDirectory)
{
    std::vector<std::string> asNames;
    const std::unique_ptr<DIR, int (*)(DIR*)> pxDirectory(opendir(sDirectory.c_str()), closedir);
    if (pxDirectory == nullptr)
        return asNames;
    while (const dirent* pxEntry = readdir(pxDirectory.get()))
        asNames.emplace_back(pxEntry->d_name);
    std::ranges::sort(asNames);
    return asNames;
}

} // namespace standin
