#include "lzh/core/output_window.h"

#include "lzh/core/crc16.h"

namespace lzh {

OutputWindow::OutputWindow(uint8_t* buffer, ByteSink& sink, uint64_t size, size_t window)
    : m_sink(sink),
      m_buffer(buffer),
      m_left(size),
      m_window(window < kHistory ? window : kHistory) {
    m_out = HistoryEnd();
    SetLimit();
}

void OutputWindow::SetLimit() {
    size_t room = static_cast<size_t>(m_buffer + kHistory + kChunk - m_out);
    m_limitIsEnd = m_left <= room;
    m_limit = m_out + (m_limitIsEnd ? static_cast<size_t>(m_left) : room);
}

bool OutputWindow::Advance(uint8_t* out) {
    size_t produced = static_cast<size_t>(out - m_out);
    if (m_limitIsEnd && out > m_limit) produced = static_cast<size_t>(m_limit - m_out);
    m_left -= produced;
    m_out += produced;
    uint8_t* chunkStart = HistoryEnd();
    uint8_t* chunkEnd = chunkStart + kChunk;
    if (m_out >= chunkEnd || m_left == 0) {
        // Everything after the history is new output; bytes past the chunk (a match's
        // overshoot) stay for the next round.
        size_t ready = static_cast<size_t>((m_out < chunkEnd ? m_out : chunkEnd) - chunkStart);
        m_crc = UpdateCrc16(m_crc, chunkStart, ready);
        if (ready && !m_sink.Write(chunkStart, ready)) return false;
        if (m_out >= chunkEnd) {
            // Only the method's window is moved: a small window keeps the move small.
            size_t carried = static_cast<size_t>(m_out - chunkEnd);
            std::memmove(chunkStart - m_window, chunkEnd - m_window, m_window + carried);
            m_out = HistoryEnd() + carried;  // written (and checked) with the next chunk
        }
    }
    SetLimit();
    return true;
}

}  // namespace lzh
