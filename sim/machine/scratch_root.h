// A directory that stands for the gateway's "/" and goes when it does. All paths here are the gateway's.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class ScratchRoot {
public:
    // Under $TMPDIR, else /dev/shm, else /tmp.
    ScratchRoot();
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;
    ~ScratchRoot();

    // Whether the path is absolute and never climbs above "/".
    static bool staysInside(std::string_view sPath);
    // Where the file is on this workstation. Any other path than those aborts.
    std::string real(std::string_view sPath) const;

    bool exists(std::string_view sPath) const;
    // Empty when there is no such file.
    std::string read(std::string_view sPath) const;
    std::vector<std::string> lines(std::string_view sPath) const;
    // The permission bits.
    unsigned mode(std::string_view sPath) const;
    // Empty when it is no symbolic link.
    std::string linkTarget(std::string_view sPath) const;
    // Every file with its content, and every link as "-> target".
    std::map<std::string, std::string> snapshot() const;

    // Makes the directories on the way.
    void write(std::string_view sPath, std::string_view sText) const;
    void makeDirectory(std::string_view sPath) const;
    // With all that is in it.
    void remove(std::string_view sPath) const;

    // Goes on in a copy of the directory, whose links point into the copy, and leaves the first as it is.
    // The copy is this one's to remove.
    void moveToCopy();

private:
    std::string m_sRoot;
};

} // namespace sim
