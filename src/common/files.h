// Reading and writing small files.
#pragma once

#include <fcntl.h>

#include "common/os.h"

// Reads as much of the file's beginning as the text holds: the number of bytes, or -1 when it cannot be
// opened.
ssize_t readFile(Str sPath, char* psText, size_t unMaxLength);

template <size_t N>
ssize_t readFile(Str sPath, Text<N>& sText)
{
    return readFile(sPath, sText.data(), Text<N>::kMaxLength);
}

// Whether the file's last line lacks its end, so that what is appended would run into it.
bool endsInsideLine(Str sPath);

// The sysfs file with an interface's MTU; empty for a name that would lead to some other file.
Path mtuFileOf(Str sIfname);

// The lines of a file or of a command's output, without their ends. The rest of a long line is dropped.
class LineReader {
public:
    static LineReader ofFile(Str sPath);
    static LineReader ofCommand(Str sCommand) { return {os::openPipe(sCommand), true}; }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader();

    // False, with errno set, when it could not be opened.
    explicit operator bool() const { return m_pxStream != nullptr; }
    template <size_t N>
    bool next(Text<N>& sLine)
    {
        return next(sLine.data(), Text<N>::kMaxLength);
    }

private:
    LineReader(FILE* pxStream, bool bPipe) : m_pxStream(pxStream), m_bPipe(bPipe) {}
    bool next(char* psLine, size_t unMaxLength);

    FILE* m_pxStream;
    bool m_bPipe;
};

// A file that is written in place, so that one which exists keeps its owner and mode.
class OutputFile {
public:
    // nFlags is O_TRUNC, O_APPEND, or 0 to overwrite from the start. unMode is for a file that has to be
    // created.
    explicit OutputFile(Str sPath, int nFlags = O_TRUNC, mode_t unMode = 0666);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    explicit operator bool() const { return m_nFd >= 0; }
    bool write(const char* pcBytes, size_t unSize) const;
    // The line and its end in one write, as control files want them. Refuses a text with a line break.
    bool writeLine(Str sLine) const;

private:
    int m_nFd;
};
