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
    CString(const char* s);
    CString(const char* s, size_t n);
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
    CString Left(int n) const;
    CString Mid(int first) const;

    // Out of line, as every one of them: made inline at each of their many uses, they would
    // take kilobytes of the program file.
    CString& operator+=(const CString& o);
    CString& operator+=(const char* o);
    CString& operator+=(char c);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend bool operator==(const CString& a, const CString& b);
    friend bool operator==(const CString& a, const char* b);
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }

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
