/*
 * File-backed sink and source for the archive writer. The sink tracks its position itself and
 * keeps a sticky ok flag: after a failed write, seek or truncate, every later call fails, and
 * Close reports the failure. The source reads a file in binary and can rewind to its start for the
 * stored copy's second reading.
 */
#include "lzh/encoder/file_io.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace lzh {

FileArchiveSink::~FileArchiveSink() {
    if (m_file) std::fclose(m_file);
}

bool FileArchiveSink::Create(const std::string& path) {
    // "w+b" creates or empties the file and opens it for update, so bytes can be seeked over and
    // rewritten.
    m_file = std::fopen(path.c_str(), "w+b");
    m_position = 0;
    m_ok = m_file != nullptr;
    return m_ok;
}

bool FileArchiveSink::Write(const uint8_t* data, size_t size) {
    if (!m_ok) return false;
    m_ok = std::fwrite(data, 1, size, m_file) == size;
    // The position advances by the full size even on a short write. m_ok is false then, so later
    // calls fail anyway.
    m_position += size;
    return m_ok;
}

bool FileArchiveSink::Seek(uint64_t position) {
    if (!m_ok) return false;
#if defined(_WIN32)
    m_ok = _fseeki64(m_file, static_cast<long long>(position), SEEK_SET) == 0;
#else
    m_ok = fseeko(m_file, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
    m_position = position;
    return m_ok;
}

bool FileArchiveSink::Truncate() {
    // Buffered bytes must reach the file before its length is cut; otherwise a later flush could
    // extend it again.
    if (!m_ok || std::fflush(m_file) != 0) return m_ok = false;
#if defined(_WIN32)
    m_ok = _chsize_s(_fileno(m_file), static_cast<long long>(m_position)) == 0;
#else
    m_ok = ftruncate(fileno(m_file), static_cast<off_t>(m_position)) == 0;
#endif
    return m_ok;
}

bool FileArchiveSink::Close() {
    if (!m_file) return false;
    bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    // Close fails if any earlier operation failed, not only when fclose does.
    return m_ok && closed;
}

FileMemberSource::~FileMemberSource() {
    if (m_file) std::fclose(m_file);
}

bool FileMemberSource::Open(const std::string& path) {
    m_file = std::fopen(path.c_str(), "rb");
    return m_file != nullptr;
}

long FileMemberSource::Read(uint8_t* buffer, size_t size) {
    size_t got = std::fread(buffer, 1, size, m_file);
    // A short read without an error means end of file, and the count read is returned.
    if (got < size && std::ferror(m_file)) return -1;
    return static_cast<long>(got);
}

bool FileMemberSource::Rewind() {
    // The end-of-file and error flags are cleared so that reads after the rewind start fresh.
    std::clearerr(m_file);
    return std::fseek(m_file, 0, SEEK_SET) == 0;
}

}  // namespace lzh
