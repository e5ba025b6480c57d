// One section of the UCI package "network".
#pragma once

#include <optional>

#include "common/log.h"
#include "common/uci_access.h"

// Non-empty, and made of letters, digits and "_". Anything else would change the meaning of an expression
// or of a command that it is part of.
bool isSectionName(Str sName);

// A field of a configuration record is set when it begins with something other than a blank.
bool isSet(Str sValue);

// Tells whether UCI has failed since the watch was made, in whichever section and however deep in a call.
// A handler makes its changes and then looks once, before it announces them.
// It is no failure to delete what is not there, or to set an option of a section that is not there:
// a connection has none while its link is down.
class UciWatch {
public:
    UciWatch();

    bool failed() const;
    int result() const { return failed() ? -1 : 0; }

private:
    unsigned m_unFailuresBefore;
};

// Nothing is read or written under a name that isSectionName refuses.
// A change that fails does not stop the next one, and shows in the commit's result.
class UciSection {
public:
    explicit UciSection(Str sName, Caller xCaller = {});

    Str name() const { return m_sName; }
    bool exists() const;
    // Empty for a list, and for an option that is not there.
    Value get(Str sOption) const;

    void create(Str sType) const;
    // Skips a value that is not set. One that has a line break, or is not shorter than unLimit,
    // is skipped with a line on standard output.
    void set(Str sOption, Str sValue, size_t unLimit = MAX_VALUE_SIZE) const;
    void setSecret(Str sOption, Str sValue) const;
    void setMetric(Str sMetric) const { set("metric", sMetric, 5); }
    // "rps" and "xps" from xCpuConf.
    void setSteering() const;
    // "macaddr", with the host's next address for this key. False when the host has none.
    bool setNextMacaddr(Str sKey) const;
    // Appends to a list through the uci tool. Takes nothing but a bare IP address.
    void addAddress(Str sOption, Str sAddress) const;
    void unset(Str sOption) const { assign(sOption, {}, false); }
    void remove() const;

    // Commits every package. A section without a proper name answers kErrBadUciArgument.
    int commit() const;

private:
    UciExpression path(Str sOption = {}) const;
    bool accepts(Str sOption, Str sValue, size_t unLimit) const;
    void assign(Str sOption, Str sValue, bool bSecret) const;
    void failUnlessAbsent() const;

    Path m_sName;
    bool m_bValid;
    Caller m_xCaller;
    UciWatch m_xWatch;
};

// What a committed section holds: its type and its options and lists, in whatever order they were written.
// Taken before a section is written anew, it tells afterwards whether the section came back as it was.
// A section that is not there is one too. One that cannot be read whole has always changed.
class SectionPrint {
public:
    explicit SectionPrint(Str sName);

    bool changed() const;

private:
    Path m_sName;
    std::optional<uint64_t> m_unDigest;
};

// Commits every package.
int commitSections(Caller xCaller = {});

// Removes a section and commits.
int deleteSection(Str sName, Caller xCaller = {});

// Writes "iface_<name>", which keeps a hardware interface up under an address of the host's, and commits.
int addHardwareSection(Str sIfname, Caller xCaller = {});
int deleteHardwareSection(Str sIfname, Caller xCaller = {});

// Sets one option and commits.
int commitOption(Str sSection, Str sOption, Str sValue, Caller xCaller = {});

// The host's next MAC address for this key, if it has one.
std::optional<Value> nextMacaddr(Str sKey);
// The ERROR line for an interface that is left to the kernel's choice of address.
void logNoMacaddr(Str sIfname, Caller xCaller = {});
