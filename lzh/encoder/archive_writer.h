#pragma once
// Writes an LZH archive member by member: each member's header, then its data compressed with
// the archive's method, stored instead when compressing would not make it smaller (and always
// for empty files, as the classic tools do). The sink is written forwards and, once a member's
// data is complete, its header is written again in place with the sizes and CRC.
#include <cstdint>
#include <string>

#include "lzh/core/byte_source.h"
#include "lzh/encoder/member_header_writer.h"

namespace lzh {

// Where an archive is written: bytes appended at the position, which can be moved back.
class ArchiveSink : public ByteSink {
  public:
    virtual uint64_t Position() const = 0;
    virtual bool Seek(uint64_t position) = 0;
    // Ends the archive at the position (drops bytes written past it before a Seek back).
    virtual bool Truncate() = 0;
};

// A member's content, read once to compress and again when it is stored instead.
class MemberSource : public ByteSource {
  public:
    virtual bool Rewind() = 0;
};

enum class WriteMethod { Lh5, Lh6, Lh7 };
// "lh5", "-lh5-", "lh6", ...: false for any other text.
bool ParseWriteMethod(const std::string& text, WriteMethod& method);
const char* MethodName(WriteMethod method);

// Smallest: the cheapest parse the encoder finds within the block format (the default). Fast:
// lazy matching, a few percent larger and several times faster.
enum class EncodeMode { Smallest, Fast };

enum class WriteStatus {
    Ok,
    ReadError,    // the member's content could not be read
    WriteError,   // the sink refused bytes
    TooLarge,     // a member of 4 GiB or more (the headers hold 32-bit sizes)
    NameTooLong,  // the name does not fit the header level
    EmptyName,
};

class ArchiveWriter {
  public:
    ArchiveWriter(ArchiveSink& sink, WriteMethod method, int level,
                  EncodeMode mode = EncodeMode::Smallest)
        : m_sink(sink), m_method(method), m_level(level), m_mode(mode) {}

    // Adds a file member. path: code page 932, folders separated by '\'.
    WriteStatus Add(const std::string& path, int64_t unixTime, MemberSource& content);
    // The end-of-archive byte.
    WriteStatus Finish();

  private:
    ArchiveSink& m_sink;
    WriteMethod m_method;
    int m_level;
    EncodeMode m_mode;
};

// An ArchiveSink over a string (tests, the fuzzer, the benchmark's memory runs).
class StringArchiveSink : public ArchiveSink {
  public:
    bool Write(const uint8_t* data, size_t size) override;
    uint64_t Position() const override { return m_position; }
    bool Seek(uint64_t position) override;
    bool Truncate() override;
    const std::string& bytes() const { return m_bytes; }

  private:
    std::string m_bytes;
    size_t m_position = 0;
};

// A MemberSource over bytes in memory.
class StringMemberSource : public MemberSource {
  public:
    explicit StringMemberSource(const std::string& bytes) : m_bytes(bytes) {}
    long Read(uint8_t* buffer, size_t size) override;
    bool Rewind() override {
        m_position = 0;
        return true;
    }

  private:
    const std::string& m_bytes;
    size_t m_position = 0;
};

}  // namespace lzh
