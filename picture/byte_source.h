#pragma once
// Where a bitmap's bytes come from: a file on the update disk, or bytes already in memory (tests,
// the fuzzer). Reads are sequential from a position that Seek moves.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `length` bytes at the current position into `destination` and advances past
    // them. Returns how many came (fewer at the end), or -1 on an input error.
    virtual int64_t Read(void* destination, uint32_t length) = 0;
    // Moves the position to `offset` bytes from the start; past the end, reads give nothing.
    virtual void Seek(uint32_t offset) = 0;
    // Total length in bytes.
    virtual uint64_t Length() const = 0;
};

// Bytes in memory. Optionally records the length asked of every read, in order.
class MemorySource : public ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size, std::vector<uint32_t>* readLog = nullptr)
        : m_data(data), m_size(size), m_readLog(readLog) {}

    int64_t Read(void* destination, uint32_t length) override;
    void Seek(uint32_t offset) override { m_position = offset; }
    uint64_t Length() const override { return m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
    std::vector<uint32_t>* m_readLog;
};

}  // namespace picture
