/*
 * Splits chunked bytes into records and passes each to the rule. Only a record that crosses a
 * chunk boundary is copied, into m_partial. Once a Ctrl-Z is seen, m_ended makes later Feed calls
 * ignore their data.
 */
#include "masters/record_stream.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// Non-zero when some byte of the word is zero.
uint64_t HasZeroByte(uint64_t word) { return (word - kOnes) & ~word & kHighBits; }

}  // namespace

const char* FindLineEndOrCtrlZ(const char* p, const char* end) {
    // memcpy loads eight bytes without needing aligned memory.
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        // XOR with a word of repeated LF (or Ctrl-Z) bytes turns each matching byte into zero. A
        // hit only stops the word loop; the byte loop then finds the exact position.
        if (HasZeroByte(word ^ (kOnes * '\n')) | HasZeroByte(word ^ (kOnes * kCtrlZ))) break;
        p += 8;
    }
    while (p < end && *p != '\n' && *p != kCtrlZ) ++p;
    return p;
}

void RecordConverter::EmitLine(const char* record, size_t length, std::string& out) {
    if (length > 0 && record[length - 1] == '\r') --length;
    m_rule(record, length, out);
    out.append("\r\n", 2);
}

bool RecordConverter::Feed(const char* data, size_t size, std::string& out) {
    const char* p = data;
    const char* end = data + size;
    while (!m_ended && p < end) {
        const char* stop = FindLineEndOrCtrlZ(p, end);
        // There is no LF in the rest of this chunk. Keep the tail; a Ctrl-Z also ends the input.
        if (stop == end || *stop == kCtrlZ) {
            m_partial.append(p, stop - p);
            m_ended = stop != end;
            break;
        }
        // A record that lies wholly inside one chunk is converted in place, without a copy.
        if (m_partial.empty()) {
            EmitLine(p, stop - p, out);
        } else {
            m_partial.append(p, stop - p);
            EmitLine(m_partial.data(), m_partial.size(), out);
            m_partial.clear();
        }
        p = stop + 1;
    }
    return !m_ended;
}

void RecordConverter::Finish(std::string& out) {
    // Without its LF a trailing CR is part of the record, as the text mode reads it.
    if (!m_partial.empty()) {
        // Unlike EmitLine, no CR is stripped here.
        m_rule(m_partial.data(), m_partial.size(), out);
        out.append("\r\n", 2);
        m_partial.clear();
    }
}
