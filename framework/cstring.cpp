/*
 * Implements CString's byte operations over a std::string. Find and MakeUpper step over Shift-JIS
 * double-byte characters whole, so a trail byte is never taken for an ASCII letter or a backslash.
 * FormatString sizes its result in two passes over the arguments.
 */
#include "framework/cstring.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// A null pointer gives an empty string.
CString::CString(const char* s) : m_s(s ? s : "") {}
CString::CString(const char* s, size_t n) : m_s(s, n) {}
CString CString::Left(int n) const { return m_s.substr(0, static_cast<size_t>(n)); }
CString CString::Mid(int first) const { return m_s.substr(static_cast<size_t>(first)); }
CString& CString::operator+=(const CString& o) {
    m_s += o.m_s;
    return *this;
}
CString& CString::operator+=(const char* o) {
    m_s += o;
    return *this;
}
CString& CString::operator+=(char c) {
    m_s += c;
    return *this;
}
CString operator+(const CString& a, const CString& b) {
    CString sum(a);
    sum += b;
    return sum;
}
CString operator+(const CString& a, const char* b) {
    CString sum(a);
    sum += b;
    return sum;
}
CString operator+(const char* a, const CString& b) {
    CString sum(a);
    sum += b;
    return sum;
}
bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
bool operator==(const CString& a, const char* b) { return a.m_s == b; }

void CString::MakeUpper() {
    for (size_t i = 0; i < m_s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(m_s[i]);
        if (IsShiftJisLeadByte(c)) {
            ++i;  // the trail byte may look like an ASCII letter; leave it alone
        } else if (c >= 'a' && c <= 'z') {
            m_s[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
}

// Matches start only at character boundaries, so a pattern never matches the trail byte of a
// double-byte character (the second byte of "ソ" is a backslash).
int CString::Find(const char* pattern) const {
    const size_t n = std::char_traits<char>::length(pattern);
    // The bound i + n <= size keeps compare inside the string; an empty pattern has n 0 and
    // matches at position 0 at once.
    for (size_t i = 0; i + n <= m_s.size();) {
        if (m_s.compare(i, n, pattern) == 0) return static_cast<int>(i);
        // After a lead byte the step is 2: in "\x83\x5C" "a\\b" positions 0, 2 and 3 are tried,
        // never the trail byte at 1.
        i += IsShiftJisLeadByte(static_cast<unsigned char>(m_s[i])) ? 2 : 1;
    }
    return -1;
}

int CString::Find(char c) const {
    const char pattern[2] = {c, 0};
    return Find(pattern);
}

long LeadingNumber(const char* text) { return std::strtol(text, nullptr, 10); }

CString FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up a va_list, so it works on a copy and keeps args for the second pass.
    va_copy(copy, args);
#ifdef _WIN32
    // msvcrt's vsnprintf reports -1 rather than the length needed.
    int n = _vscprintf(format, copy);
#else
    int n = std::vsnprintf(nullptr, 0, format, copy);
#endif
    va_end(copy);
    std::string s;
    // A length of 0 (empty result) or a negative one (a formatting error) leaves the result empty.
    if (n > 0) {
        // One byte more for the terminator vsnprintf writes; _vsnprintf is given n and writes
        // none. The resize below keeps exactly n bytes.
        s.resize(static_cast<size_t>(n) + 1);
#ifdef _WIN32
        _vsnprintf(&s[0], static_cast<size_t>(n), format, args);
#else
        std::vsnprintf(&s[0], s.size(), format, args);
#endif
        s.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return CString(std::move(s));
}
