// Apart from cstring.cpp so that programs that do not scan names do not carry it.
#include <cstring>

#include "framework/cstring.h"

size_t FindCharacterOf(const std::string& text, const char* characters) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsShiftJisLeadByte(c) && i + 1 < text.size()) {
            ++i;
        } else if (c != 0 && std::strchr(characters, c)) {
            return i;
        }
    }
    return std::string::npos;
}
