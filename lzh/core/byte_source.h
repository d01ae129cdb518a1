#pragma once
// Where archive bytes come from and where decoded bytes go. Decoders never open files.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lzh {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Fills up to size bytes; fewer only at the end of the input. -1 on a read error.
    virtual long Read(uint8_t* buffer, size_t size) = 0;
};

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // False when the bytes could not be stored; decoding stops with Status::WriteError.
    virtual bool Write(const uint8_t* data, size_t size) = 0;
};

// An archive held in memory (tests, the fuzzer).
class MemorySource : public ByteSource {
  public:
    MemorySource(const void* data, size_t size)
        : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}
    long Read(uint8_t* buffer, size_t size) override {
        size_t n = size < m_size - m_pos ? size : m_size - m_pos;
        if (n) std::memcpy(buffer, m_data + m_pos, n);
        m_pos += n;
        return static_cast<long>(n);
    }

  private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Discards the data: testing an archive decodes and checks every member without storing it.
class NullSink : public ByteSink {
  public:
    bool Write(const uint8_t*, size_t) override { return true; }
};

}  // namespace lzh
