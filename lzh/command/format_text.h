#pragma once
// printf-style formatting into a fixed buffer, always NUL-terminated. On Windows it uses the
// system's msvcrt formatting, so no second, static printf is linked into the program.
#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace lzh_command {

#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
inline void FormatText(char* buffer, size_t size, const char* format, ...) {
    if (size == 0) return;
    va_list args;
    va_start(args, format);
#ifdef _WIN32
    _vsnprintf(buffer, size - 1, format, args);
#else
    std::vsnprintf(buffer, size, format, args);
#endif
    va_end(args);
    buffer[size - 1] = '\0';
}

}  // namespace lzh_command
