#pragma once
// The input seen through a sliding window: the dictionary behind the position and read-ahead
// in front of it, refilled in large reads. Counts the bytes read and their CRC-16. Memory is
// fixed by the dictionary size.
#include <cstdint>
#include <memory>

#include "lzh/core/byte_source.h"

namespace lzh {

class InputWindow {
  public:
    static constexpr uint32_t kSlack = 8;  // zero bytes after the end for word compares

    // lookahead: how many bytes Fill keeps available in front of the position.
    InputWindow(ByteSource& input, uint32_t dictionarySize, uint32_t lookahead);
    InputWindow(const InputWindow&) = delete;
    InputWindow& operator=(const InputWindow&) = delete;

    // Makes at least lookahead bytes in front of the position available, or all that is left.
    // False on a read error.
    bool Fill();
    uint32_t Position() const { return m_pos; }
    // Bytes from the position to the end of what has been read.
    uint32_t Available() const { return m_end - m_pos; }
    bool AtEnd() const { return m_pos == m_end && m_inputDone; }
    // The byte at an absolute position in [Base(), Position() + Available()).
    const uint8_t* At(uint32_t position) const { return &m_window[position - m_base]; }
    uint32_t Base() const { return m_base; }
    void Advance() { ++m_pos; }
    // The bytes read so far and their CRC-16.
    uint64_t BytesRead() const { return m_totalRead; }
    uint16_t Crc() const { return m_crc; }

  private:
    ByteSource& m_input;
    const uint32_t m_dictionarySize;
    const uint32_t m_lookahead;
    const uint32_t m_windowSize;
    std::unique_ptr<uint8_t[]> m_window;  // bytes of positions [m_base, m_end)
    uint32_t m_base = 0;
    uint32_t m_pos = 0;
    uint32_t m_end = 0;
    bool m_inputDone = false;
    uint64_t m_totalRead = 0;
    uint16_t m_crc = 0;
};

// Bytes equal at both places, at most maxLength, compared 8 at a time (the window has slack).
int CommonLength(const uint8_t* here, const uint8_t* there, int maxLength);

}  // namespace lzh
