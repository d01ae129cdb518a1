#pragma once
// Text-mode line reading over any byte source, as the platform's text mode does it:
// a line ends at LF, a CR right before the LF belongs to the line end, a lone CR stays in the
// line, a Ctrl-Z byte ends the input, and a last line without line end is still a line.
// Memory is one buffer plus the longest line; nothing is read ahead beyond the buffer.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class TextLineReader {
public:
    // Fills the buffer with up to `size` bytes; returns the count, 0 at the end, -1 on error.
    using ByteSource = std::function<long long(char* buffer, size_t size)>;

    explicit TextLineReader(ByteSource source, size_t bufferSize = 64 * 1024);

    // The next line without its line end; false at the end of the input or on a read error.
    bool ReadLine(std::string& line);
    bool Failed() const { return m_failed; }

private:
    bool Refill();

    ByteSource m_source;
    std::vector<char> m_buffer;
    size_t m_pos = 0;
    size_t m_end = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};

// A byte source over bytes held in memory, which must outlive it.
TextLineReader::ByteSource MemoryByteSource(const std::string& bytes);

// Splits a whole text held in memory into its lines, by the same rules.
std::vector<std::string> SplitTextLines(const std::string& bytes);
