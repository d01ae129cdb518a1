#pragma once
// A file opened for reading through the Win32 file functions, as a ByteSource.
#include <windows.h>

#include "picture/byte_source.h"

namespace picture {

class FileSource : public ByteSource {
public:
    FileSource() = default;
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // False when the file does not open for reading.
    bool Open(const char* path);

    int64_t Read(void* destination, uint32_t length) override;
    void Seek(uint32_t offset) override;
    uint64_t Length() const override { return m_length; }

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    uint64_t m_length = 0;
};

}  // namespace picture
