// The stand-in's dealings with the file system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standin {

// An open file. When it could not be opened, every operation fails.
class File {
public:
    explicit File(int nDescriptor) : m_nDescriptor(nDescriptor) {}
    File(const std::string& sPath, int nFlags);
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool isOpen() const { return m_nDescriptor >= 0; }
    // Waits for other processes; the lock lasts until the file is closed.
    bool lock() const;
    bool read(std::string& sContent) const;
    bool write(std::string_view sContent) const;
    bool clear() const;

private:
    int m_nDescriptor;
};

// Replaces an existing file by a rename and keeps its mode.
bool replaceFile(const std::string& sDirectory, const std::string& sName, std::string_view sContent);

// Sorted; empty when the directory cannot be read.
std::vector<std::string> listDirectory(const std::string& sDirectory);

} // namespace standin
