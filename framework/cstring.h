#pragma once
// CString: a byte string for Shift-JIS (code page 932) text, the program's only string type.
// Bytes are bytes: lengths and positions count bytes, a double-byte character takes two.
#include <cstddef>
#include <string>

// True for a byte that starts a double-byte character in code page 932.
inline bool IsShiftJisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Position of the first single-byte character of text that is one of characters, stepping over
// double-byte characters whole (the second byte of "ソ" or "表" is 0x5C but no backslash), or
// std::string::npos.
size_t FindCharacterOf(const std::string& text, const char* characters);

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const char* s, size_t n) : m_s(s, n) {}
    CString(std::string s) : m_s(std::move(s)) {}

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    const char* c_str() const { return m_s.c_str(); }
    operator const char*() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    char operator[](int i) const { return m_s[static_cast<size_t>(i)]; }

    // Upper-cases ASCII letters; the bytes of double-byte characters are never changed.
    void MakeUpper();
    // Position of the first occurrence at a character boundary, or -1; an empty pattern is
    // found at 0.
    int Find(const char* pattern) const;
    int Find(char c) const;
    void SetAt(int i, char c) { m_s[static_cast<size_t>(i)] = c; }
    CString Left(int n) const { return m_s.substr(0, static_cast<size_t>(n)); }
    CString Mid(int first) const { return m_s.substr(static_cast<size_t>(first)); }

    CString& operator+=(const CString& o) { m_s += o.m_s; return *this; }
    CString& operator+=(const char* o) { m_s += o; return *this; }
    CString& operator+=(char c) { m_s += c; return *this; }
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend CString operator+(CString a, const char* b) { return a += b; }
    friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == b; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_s != b.m_s; }
    friend bool operator!=(const CString& a, const char* b) { return a.m_s != b; }

private:
    std::string m_s;
};

// printf-style formatting into a CString of whatever length the result needs.
// The leading number of a text as atoi reads it (blanks, a sign, digits; no digits gives 0),
// but defined for every length: a number beyond long's range gives LONG_MIN or LONG_MAX.
long LeadingNumber(const char* text);

CString FormatString(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
