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
    int n = WideCharToMultiByte(to, 0, w.data(), wide, nullptr, 0, nullptr,
                                to == CP_UTF8 ? nullptr : &lossy);
    if (n <= 0 || lossy) return false;
    out.assign(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(to, 0, w.data(), wide, &out[0], n, nullptr, nullptr);
    return true;
}
#else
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
    result.resize(result.size() - dstLeft);
    out = result;
    return true;
}
#endif

}  // namespace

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

namespace {
std::string ForConsole(const std::string& cp932) {
    std::string local;
    return Cp932ToLocal(cp932, local) ? local : cp932;
}
}  // namespace

void Print(const std::string& cp932) { std::fputs(ForConsole(cp932).c_str(), stdout); }
void PrintError(const std::string& cp932) { std::fputs(ForConsole(cp932).c_str(), stderr); }

}  // namespace pack
