// Texts without the heap: Str looks at one, Text<N> holds one.
#pragma once

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <type_traits>

#include "platform/host.h"

// A view of a terminated text that lives elsewhere. Null counts as empty.
class Str {
public:
    constexpr Str() = default;
    constexpr Str(const char* psText) : m_psText(psText != nullptr ? psText : "") {}

    constexpr const char* c_str() const { return m_psText; }
    constexpr bool empty() const { return m_psText[0] == '\0'; }
    size_t size() const { return strlen(m_psText); }

    bool startsWith(Str sPrefix) const;
    bool startsWithNoCase(Str sPrefix) const;
    bool equalsNoCase(Str sOther) const { return strcasecmp(m_psText, sOther.m_psText) == 0; }
    bool endsWith(char cLast) const;
    bool endsWith(Str sEnd) const;
    bool contains(Str sPart) const { return strstr(m_psText, sPart.m_psText) != nullptr; }

    // The length of what comes before the first of these characters; the whole length without one.
    size_t lengthBefore(Str sCharacters) const { return strcspn(m_psText, sCharacters.m_psText); }
    // What is left after unCount characters; empty when there are no more.
    Str skip(size_t unCount) const { return m_psText + strnlen(m_psText, unCount); }

private:
    const char* m_psText = "";
};

inline bool operator==(Str sLeft, Str sRight)
{
    return strcmp(sLeft.c_str(), sRight.c_str()) == 0;
}

// Copies at most unMaxLength characters and a terminator. The two may overlap.
void copyText(char* psTarget, size_t unMaxLength, Str sSource);

template <class T>
concept TextLike = std::is_convertible_v<const T&, Str>;

// A text of at most N - 1 characters. What does not fit is cut off.
template <size_t N>
class Text {
public:
    static constexpr size_t kMaxLength = N - 1;

    Text() { clear(); }
    template <TextLike T>
    Text(const T& sSource)
    {
        copyText(m_acText, kMaxLength, sSource);
    }
    Text(Str sSource, size_t unLength) { copyText(m_acText, unLength < N ? unLength : kMaxLength, sSource); }

    template <TextLike T>
    Text& operator=(const T& sSource)
    {
        copyText(m_acText, kMaxLength, sSource);
        return *this;
    }

    __attribute__((format(printf, 1, 2))) static Text format(const char* psFormat, ...)
    {
        Text sText;
        va_list xArgs;
        va_start(xArgs, psFormat);
        vsnprintf(sText.m_acText, N, psFormat, xArgs);
        va_end(xArgs);
        return sText;
    }

    void clear() { m_acText[0] = '\0'; }
    void append(Str sMore)
    {
        const size_t unLength = size();
        copyText(m_acText + unLength, kMaxLength - unLength, sMore);
    }

    char* data() { return m_acText; }
    const char* c_str() const { return m_acText; }
    operator Str() const { return m_acText; }

    bool empty() const { return m_acText[0] == '\0'; }
    size_t size() const { return strlen(m_acText); }
    bool startsWith(Str sPrefix) const { return Str(m_acText).startsWith(sPrefix); }
    bool contains(Str sPart) const { return Str(m_acText).contains(sPart); }

private:
    char m_acText[N];
};

// The host's two widths: a parameter's value, and an object's path or a parameter's name.
using Value = Text<MAX_VALUE_SIZE>;
using Path = Text<MAX_NAME_SIZE>;

// The non-empty pieces of a text between separators, as a range. The text must outlive it.
class Tokens {
public:
    class Iterator {
    public:
        Iterator(Str sText, Str sSeparators) : m_sRest(sText), m_sSeparators(sSeparators) { ++*this; }
        Str operator*() const { return m_sToken; }
        Iterator& operator++();
        bool operator==(std::nullptr_t) const { return m_sToken.empty(); }

    private:
        Str m_sRest;
        Str m_sSeparators;
        Path m_sToken;
    };

    Tokens(Str sText, Str sSeparators) : m_sText(sText), m_sSeparators(sSeparators) {}
    Iterator begin() const { return {m_sText, m_sSeparators}; }
    static std::nullptr_t end() { return nullptr; }

    // Counts from 0; empty when there are fewer.
    Path operator[](size_t unIndex) const;

private:
    Str m_sText;
    Str m_sSeparators;
};

// Like atoi, but a number beyond the range of int becomes the nearest int.
int toInt(Str sText);
// Whether toInt finds any digits to read.
bool beginsWithNumber(Str sText);
Text<12> decimal(int nNumber);
// One or more decimal digits and nothing else.
bool isDigits(Str sText);
// Nothing but ASCII letters, digits and the given characters.
bool isAlnumOr(Str sText, Str sOthers);
bool hasLineBreak(Str sText);

// The data model's booleans. A text can be neither, and callers differ in which way they lean.
bool isTrue(Str sValue);  // "true" or "1"
bool isFalse(Str sValue); // "false" or "0"
// "1", or "true" in any case.
bool isTrueNoCase(Str sValue);

int sl_replaceCharInStr(char* psText, char cFind, char cReplacement);
void sl_remCharFromStr(char* psText, char cRemove);
