#include "common/files.h"

#include <errno.h>
#include <unistd.h>

ssize_t readFile(Str sPath, char* psText, size_t unMaxLength)
{
    psText[0] = '\0';
    const int nFd = sPath.empty() ? -1 : os::openFile(sPath, O_RDONLY);
    if (nFd < 0)
        return -1;
    ssize_t nRead = 0;
    do {
        nRead = read(nFd, psText, unMaxLength);
    } while (nRead < 0 && errno == EINTR);
    close(nFd);
    if (nRead < 0)
        return 0;
    psText[nRead] = '\0';
    return nRead;
}

bool endsInsideLine(Str sPath)
{
    const int nFd = os::openFile(sPath, O_RDONLY);
    if (nFd < 0)
        return false;
    char cLast = '\0';
    const bool bRead = lseek(nFd, -1, SEEK_END) >= 0 && read(nFd, &cLast, 1) == 1;
    close(nFd);
    return bRead && cLast != '\n';
}

Path mtuFileOf(Str sIfname)
{
    if (sIfname.contains("/") || sIfname == "..")
        return {};
    return Path::format("/sys/class/net/%s/mtu", sIfname.c_str());
}

LineReader LineReader::ofFile(Str sPath)
{
    const int nFd = os::openFile(sPath, O_RDONLY);
    FILE* pxStream = nFd >= 0 ? fdopen(nFd, "r") : nullptr;
    if (nFd >= 0 && pxStream == nullptr)
        close(nFd);
    return {pxStream, false};
}

LineReader::~LineReader()
{
    if (m_pxStream == nullptr)
        return;
    if (m_bPipe)
        os::closePipe(m_pxStream);
    else
        fclose(m_pxStream);
}

bool LineReader::next(char* psLine, size_t unMaxLength)
{
    int nChar = m_pxStream != nullptr ? getc(m_pxStream) : EOF;
    const bool bFound = nChar != EOF;
    size_t unLength = 0;
    for (; nChar != EOF && nChar != '\n'; nChar = getc(m_pxStream)) {
        if (unLength < unMaxLength)
            psLine[unLength++] = static_cast<char>(nChar);
    }
    psLine[unLength] = '\0';
    return bFound;
}

OutputFile::OutputFile(Str sPath, int nFlags, mode_t unMode)
    : m_nFd(os::openFile(sPath, O_WRONLY | O_CREAT | nFlags, unMode))
{
}

OutputFile::~OutputFile()
{
    if (m_nFd >= 0)
        close(m_nFd);
}

bool OutputFile::write(const char* pcBytes, size_t unSize) const
{
    while (m_nFd >= 0 && unSize > 0) {
        const ssize_t nWritten = ::write(m_nFd, pcBytes, unSize);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        pcBytes += nWritten;
        unSize -= static_cast<size_t>(nWritten);
    }
    return m_nFd >= 0;
}

bool OutputFile::writeLine(Str sLine) const
{
    Text<MAX_NAME_SIZE + 1> sWhole(sLine, Path::kMaxLength);
    sWhole.append("\n");
    return !hasLineBreak(sLine) && write(sWhole.c_str(), sWhole.size());
}
