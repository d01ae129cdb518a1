/*
 * Implements TextLineReader: ReadLine scans the current buffer for LF and calls Refill whenever
 * the buffer is used up, appending partial lines across refills, while Refill records the end, a
 * read error or a Ctrl-Z cut. MemoryByteSource and SplitTextLines run the same reader over a
 * string held in memory.
 */
#include "framework/text_lines.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char kCtrlZ = 0x1A;
}

TextLineReader::TextLineReader(ByteSource source, size_t bufferSize)
    : m_source(std::move(source)), m_buffer(bufferSize ? bufferSize : 1) {}

bool TextLineReader::Refill() {
    if (m_atEnd) return false;
    long long n = m_source(m_buffer.data(), m_buffer.size());
    if (n < 0) m_failed = true;
    if (n <= 0) {
        m_atEnd = true;
        return false;
    }
    m_pos = 0;
    m_end = static_cast<size_t>(n);
    // Nothing after a Ctrl-Z is input.
    if (const void* z = std::memchr(m_buffer.data(), kCtrlZ, m_end)) {
        m_end = static_cast<size_t>(static_cast<const char*>(z) - m_buffer.data());
        // The bytes before the Ctrl-Z are still returned by this call; the next Refill reports the
        // end without calling the source.
        m_atEnd = true;
    }
    return true;
}

bool TextLineReader::ReadLine(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (m_pos == m_end) {
            if (!Refill()) break;
            continue;
        }
        const char* start = m_buffer.data() + m_pos;
        const void* lf = std::memchr(start, '\n', m_end - m_pos);
        if (lf) {
            size_t n = static_cast<size_t>(static_cast<const char*>(lf) - start);
            line.append(start, n);
            m_pos += n + 1;
            // The CR is dropped only here, after the whole line is gathered, so a CR ending one
            // buffer and the LF starting the next still form one line end: "ab\r" then "\ncd"
            // gives "ab".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        line.append(start, m_end - m_pos);
        m_pos = m_end;
        any = true;
    }
    // Only a last line without LF makes this true; "ab\n" yields "ab" and then false.
    return any;
}

TextLineReader::ByteSource MemoryByteSource(const std::string& bytes) {
    size_t offset = 0;
    return [&bytes, offset](char* buffer, size_t size) mutable -> long long {
        const size_t n = std::min(size, bytes.size() - offset);
        std::memcpy(buffer, bytes.data() + offset, n);
        offset += n;
        return static_cast<long long>(n);
    };
}

std::vector<std::string> SplitTextLines(const std::string& bytes) {
    TextLineReader reader(MemoryByteSource(bytes));
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    return lines;
}
