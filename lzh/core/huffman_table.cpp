#include "lzh/core/huffman_table.h"

#include <cstring>

namespace lzh {

HuffmanTable::HuffmanTable(int maxSymbols, int tableBits)
    : m_maxSymbols(maxSymbols), m_tableBits(tableBits) {
    // The main table plus, at worst, one second-level table per symbol.
    m_entries.reserve((size_t{1} << tableBits) +
                      static_cast<size_t>(maxSymbols) * (size_t{1} << (16 - tableBits)));
}

void HuffmanTable::SetSingle(int symbol) {
    m_entries.assign(size_t{1} << m_tableBits, static_cast<uint32_t>(symbol));
}

bool HuffmanTable::Build(const uint8_t* lengths, int count) {
    if (count > m_maxSymbols) return false;
    unsigned countOfLength[17] = {};
    for (int i = 0; i < count; ++i) {
        if (lengths[i] > 16) return false;
        ++countOfLength[lengths[i]];
    }
    // First code of each length; more codes than the length allows is a broken table.
    countOfLength[0] = 0;
    uint32_t nextCode[17] = {};
    uint32_t code = 0;
    for (int len = 1; len <= 16; ++len) {
        code = (code + countOfLength[len - 1]) << 1;
        nextCode[len] = code;
        if (code + countOfLength[len] > (1u << len)) return false;
    }
    const int tb = m_tableBits;
    const int subBits = 16 - tb;
    if (nextCode[16] + countOfLength[16] == (1u << 16)) {
        // A complete code writes every first-level entry; only the marks of second-level tables
        // left from the previous block must go before they are looked at.
        m_entries.resize(size_t{1} << tb);
        uint32_t firstCode[17];
        std::memcpy(firstCode, nextCode, sizeof firstCode);
        for (int sym = 0; sym < count; ++sym) {
            int len = lengths[sym];
            if (len > tb) m_entries[firstCode[len]++ >> (len - tb)] = kInvalid;
        }
    } else {
        m_entries.assign(size_t{1} << tb, kInvalid);
    }
    for (int sym = 0; sym < count; ++sym) {
        int len = lengths[sym];
        if (len == 0) continue;
        uint32_t c = nextCode[len]++;
        uint32_t entry = static_cast<uint32_t>(sym) | (static_cast<uint32_t>(len) << 16);
        if (len <= tb) {
            uint32_t first = c << (tb - len);
            uint32_t n = 1u << (tb - len);
            for (uint32_t k = 0; k < n; ++k) m_entries[first + k] = entry;
            continue;
        }
        uint32_t prefix = c >> (len - tb);
        if (!(m_entries[prefix] & kSubtable)) {
            uint32_t offset = static_cast<uint32_t>(m_entries.size());
            m_entries.resize(m_entries.size() + (size_t{1} << subBits), kInvalid);
            m_entries[prefix] = kSubtable | offset;
        }
        uint32_t base = m_entries[prefix] & 0xFFFF;
        uint32_t suffix = c & ((1u << (len - tb)) - 1);
        uint32_t first = suffix << (16 - len);
        uint32_t n = 1u << (16 - len);
        for (uint32_t k = 0; k < n; ++k) m_entries[base + first + k] = entry;
    }
    return true;
}

}  // namespace lzh
