#pragma once
// Files as the archive writer reads and writes them, through the C library (names in the
// platform's narrow code page: code page 932 on Windows, UTF-8 natively).
#include <cstdio>
#include <string>

#include "lzh/encoder/archive_writer.h"

namespace lzh {

class FileArchiveSink : public ArchiveSink {
  public:
    FileArchiveSink() = default;
    ~FileArchiveSink() override;
    FileArchiveSink(const FileArchiveSink&) = delete;
    FileArchiveSink& operator=(const FileArchiveSink&) = delete;

    // Creates (or empties) the file.
    bool Create(const std::string& path);
    bool Write(const uint8_t* data, size_t size) override;
    uint64_t Position() const override { return m_position; }
    bool Seek(uint64_t position) override;
    bool Truncate() override;
    // False when any write or the close failed.
    bool Close();

  private:
    std::FILE* m_file = nullptr;
    uint64_t m_position = 0;
    bool m_ok = true;
};

class FileMemberSource : public MemberSource {
  public:
    FileMemberSource() = default;
    ~FileMemberSource() override;
    FileMemberSource(const FileMemberSource&) = delete;
    FileMemberSource& operator=(const FileMemberSource&) = delete;

    bool Open(const std::string& path);
    long Read(uint8_t* buffer, size_t size) override;
    bool Rewind() override;

  private:
    std::FILE* m_file = nullptr;
};

}  // namespace lzh
