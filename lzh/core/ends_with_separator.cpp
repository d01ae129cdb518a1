// Apart from names.cpp: only the encoder needs it, and Mendor.exe links names.cpp whole.
#include "lzh/core/names.h"

namespace lzh {
namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

bool EndsWithSeparator(const std::string& path) {
    bool separator = false;
    for (size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (IsLeadByte(c) && i + 1 < path.size()) {
            ++i;
            separator = false;
        } else {
            separator = c == '\\' || c == '/' || c == 0xFF;
        }
    }
    return separator;
}

}  // namespace lzh
