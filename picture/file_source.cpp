/*
 * Wraps a Win32 handle as a ByteSource; Open must succeed before Read, Seek or Length are used.
 */
#include "picture/file_source.h"

namespace picture {

FileSource::~FileSource() {
    if (m_file != INVALID_HANDLE_VALUE) ::CloseHandle(m_file);
}

bool FileSource::Open(const char* path) {
    m_file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    // On failure the handle stays open; the destructor closes it.
    if (!::GetFileSizeEx(m_file, &size)) return false;
    m_length = static_cast<uint64_t>(size.QuadPart);
    return true;
}

int64_t FileSource::Read(void* destination, uint32_t length) {
    DWORD got = 0;
    // Reading at the end of the file succeeds with 0 bytes; only a failed call gives -1.
    if (!::ReadFile(m_file, destination, length, &got, nullptr)) return -1;
    return got;
}

void FileSource::Seek(uint32_t offset) {
    LARGE_INTEGER position;
    position.QuadPart = offset;
    ::SetFilePointerEx(m_file, position, nullptr, FILE_BEGIN);
}

}  // namespace picture
