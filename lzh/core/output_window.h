#pragma once
// Decoded bytes of one member: a 512 KiB history (the largest window of any method) followed by
// a chunk of new output. Matches copy from the history by distance; a full chunk goes to the
// sink (with its CRC) and its last bytes, as many as the member's method can reach back, become
// the history. Memory is fixed whatever the archive declares.
#include <cstdint>
#include <cstring>

#include "lzh/core/byte_source.h"

namespace lzh {

class OutputWindow {
  public:
    static constexpr size_t kHistory = 1 << 19;
    static constexpr size_t kChunk = 1 << 18;
    static constexpr size_t kSlack = 512;  // room for a match's overshoot past the chunk

    static constexpr size_t kBufferSize = kHistory + kChunk + kSlack;
    // buffer holds kBufferSize bytes and may be reused from member to member. window: how far
    // back the method's matches reach (at most kHistory), what each chunk keeps as history.
    OutputWindow(uint8_t* buffer, ByteSink& sink, uint64_t size, size_t window);
    OutputWindow(const OutputWindow&) = delete;
    OutputWindow& operator=(const OutputWindow&) = delete;

    // The last size bytes of history before the first byte: what a match reaching before the
    // start reads (the method's window; farther back is left from earlier members).
    void FillHistory(uint8_t value, size_t size) { std::memset(HistoryEnd() - size, value, size); }
    uint8_t* HistoryEnd() { return m_buffer + kHistory; }

    // The write position and how far a decoder may write before calling Advance: up to the
    // chunk's end or the member's end, whichever is nearer. MemberEndsAtLimit says which.
    uint8_t* Position() const { return m_out; }
    uint8_t* Limit() const { return m_limit; }
    bool MemberEndsAtLimit() const { return m_limitIsEnd; }
    // Takes the decoder's new write position (at most kSlack past Limit); flushes a full chunk.
    bool Advance(uint8_t* out);
    bool Done() const { return m_left == 0; }
    uint16_t Crc() const { return m_crc; }

    // Copies len bytes from dist bytes back (1 <= dist <= kHistory); may write up to 8 bytes
    // past out + len, inside the slack.
    static inline uint8_t* CopyMatch(uint8_t* out, size_t dist, size_t len) {
        const uint8_t* src = out - dist;
        uint8_t* end = out + len;
        if (dist >= 8) {
            do {
                std::memcpy(out, src, 8);
                out += 8;
                src += 8;
            } while (out < end);
        } else {
            while (out < end) *out++ = *src++;
        }
        return end;
    }

  private:
    void SetLimit();

    ByteSink& m_sink;
    uint8_t* m_buffer;
    uint8_t* m_out;
    uint8_t* m_limit;
    bool m_limitIsEnd = false;
    uint64_t m_left;  // bytes of the member after m_out
    size_t m_window;
    uint16_t m_crc = 0;
};

}  // namespace lzh
