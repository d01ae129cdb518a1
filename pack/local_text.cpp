/*
 * Converts text between code page 932, the platform's local encoding and UTF-8, and writes code
 * page 932 messages to the console. On Windows, local text is code page 932 itself, so
 * Cp932ToLocal and LocalToCp932 copy bytes and only UTF-8 input is converted, through UTF-16 with
 * the Win32 calls. Elsewhere every conversion goes through iconv, with local meaning UTF-8. Shown
 * and the console writer fall back to converting one character at a time, putting "?" for each one
 * that fails, so a message still comes out when a name cannot be represented.
 */
#include "pack/local_text.h"

#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace pack {
namespace {

#if defined(_WIN32)
// Converts in two passes through UTF-16. The first MultiByteToWideChar call, with
// MB_ERR_INVALID_CHARS, both measures the text and rejects invalid source bytes, so the second
// call can drop the flag. Empty input is answered first because a zero length makes the Win32 call
// fail.
bool Convert(unsigned from, unsigned to, const std::string& in, std::string& out) {
    if (in.empty()) {
        out.clear();
        return true;
    }
    int wide = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, in.data(),
                                   static_cast<int>(in.size()), nullptr, 0);
    if (wide <= 0) return false;
    std::wstring w(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(from, 0, in.data(), static_cast<int>(in.size()), &w[0], wide);
    BOOL lossy = FALSE;
    // The lossy flag reports characters replaced by the default character. The API does not accept
    // that argument when the target is CP_UTF8, so it passes null there.
    int n = WideCharToMultiByte(to, 0, w.data(), wide, nullptr, 0, nullptr,
                                to == CP_UTF8 ? nullptr : &lossy);
    if (n <= 0 || lossy) return false;
    out.assign(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(to, 0, w.data(), wide, &out[0], n, nullptr, nullptr);
    return true;
}
#else
// The iconv version takes the target before the source, as iconv_open does. Four bytes per input
// byte plus four covers both directions: a CP932 byte never needs more than three UTF-8 bytes, and
// UTF-8 to CP932 never grows. One iconv call therefore has to consume everything; an error or
// leftover input returns false with out unchanged.
bool Convert(const char* to, const char* from, const std::string& in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string result(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = &result[0];
    size_t dstLeft = result.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || srcLeft != 0) return false;
    // dstLeft is the part of the buffer that stayed unused, so this keeps only the written bytes.
    result.resize(result.size() - dstLeft);
    out = result;
    return true;
}
#endif

}  // namespace

// On Windows, local names and console text are code page 932 already, so the bytes pass unchanged
// and this never fails there.
bool Cp932ToLocal(const std::string& cp932, std::string& local) {
#if defined(_WIN32)
    local = cp932;
    return true;
#else
    return Convert("UTF-8", "CP932", cp932, local);
#endif
}

bool LocalToCp932(const std::string& local, std::string& cp932) {
#if defined(_WIN32)
    cp932 = local;
    return true;
#else
    return Convert("CP932", "UTF-8", local, cp932);
#endif
}

bool Utf8ToCp932(const std::string& utf8, std::string& cp932) {
#if defined(_WIN32)
    return Convert(CP_UTF8, 932, utf8, cp932);
#else
    return Convert("CP932", "UTF-8", utf8, cp932);
#endif
}

#if defined(_WIN32)
// Widens with the ANSI code page instead of letting std::filesystem do it. A conversion that fails
// or has nothing to convert gives an empty path.
std::filesystem::path PathOf(const std::string& local) {
    int n = MultiByteToWideChar(CP_ACP, 0, local.data(), static_cast<int>(local.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, local.data(), static_cast<int>(local.size()), &wide[0], n);
    return std::filesystem::path(wide);
}

// Narrows back through the ANSI code page. Characters that code page lacks become its default
// character, with no error reported.
std::string LocalOf(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string local(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &local[0], n,
                            nullptr, nullptr);
    return local;
}
#else
std::filesystem::path PathOf(const std::string& local) { return std::filesystem::path(local); }
std::string LocalOf(const std::filesystem::path& path) { return path.string(); }
#endif

namespace {

// Length of the character that starts at text[i]: UTF-8 sequences (local names natively), or
// code page 932's lead and second byte.
#if !defined(_WIN32)
size_t Utf8CharacterLength(const std::string& text, size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte decides the length: from 0xC0 it is 2, from 0xE0 it is 3, and from 0xF0 it is
    // 4. The loop shortens a sequence cut off by the end of the text, so substr never asks for
    // bytes past it. For example, 0xE3 as the last-but-one byte gives 3, which is cut to 2.
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    while (n > 1 && i + n > text.size()) --n;
    return n;
}
#endif
size_t Cp932CharacterLength(const std::string& text, size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A byte in the Shift_JIS lead-byte ranges takes its second byte with it, unless it is the
    // last byte of the text.
    return ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < text.size() ? 2 : 1;
}

// The whole text converted when it can be; else character by character, "?" for each that
// cannot.
std::string ConvertEach(const std::string& text, bool (*convert)(const std::string&, std::string&),
                        size_t (*length)(const std::string&, size_t)) {
    std::string out;
    // Converting the whole text costs one call in the usual case. Only after a failure is the text
    // redone piece by piece, so a character without a counterpart costs only itself. A convertible
    // byte followed by one unconvertible two-byte character comes out as that byte and "?".
    if (convert(text, out)) return out;
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const size_t n = length(text, i);
        std::string one;
        out += convert(text.substr(i, n), one) ? one : std::string("?");
        i += n;
    }
    return out;
}

std::string ForConsole(const std::string& cp932) {
    return ConvertEach(cp932, Cp932ToLocal, Cp932CharacterLength);
}

}  // namespace

// Messages are code page 932, so on Windows a local name is quoted as it is. Elsewhere, the UTF-8
// name is converted with "?" for characters that code page 932 lacks.
std::string Shown(const std::string& local) {
#if defined(_WIN32)
    return local;
#else
    return ConvertEach(local, LocalToCp932, Utf8CharacterLength);
#endif
}

namespace {

// On a Windows console the text goes as UTF-16, which the console shows whatever its code page
// (and Wine passes on to a UTF-8 terminal); a file or pipe gets code page 932 bytes.
void Write(std::FILE* stream, const std::string& cp932) {
#if defined(_WIN32)
    // WriteConsoleW is used only when the handle is a real console, that is, when GetConsoleMode
    // succeeds; a redirected stream fails that test. The flush keeps earlier buffered fputs output
    // ahead of text written straight to the console. If the wide write fails, the text falls
    // through to fputs.
    HANDLE console = GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    int n = MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), nullptr, 0);
    if (n > 0 && GetConsoleMode(console, &mode)) {
        std::wstring wide(static_cast<size_t>(n), L'\0');
        MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), &wide[0], n);
        std::fflush(stream);
        DWORD written = 0;
        if (WriteConsoleW(console, wide.data(), static_cast<DWORD>(n), &written, nullptr)) return;
    }
#endif
    // This path serves non-Windows systems and Windows files or pipes. Cp932ToLocal copies bytes
    // on Windows, so a file there gets code page 932; elsewhere the terminal gets UTF-8, with "?"
    // for characters that cannot be converted.
    std::fputs(ForConsole(cp932).c_str(), stream);
}

}  // namespace

void Print(const std::string& cp932) { Write(stdout, cp932); }
void PrintError(const std::string& cp932) { Write(stderr, cp932); }

}  // namespace pack
