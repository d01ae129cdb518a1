/*
 * Implements CStdioFile over a Win32 handle. Reading hands the handle to a TextLineReader through
 * FileByteSource. Writing turns each LF into CR LF and gathers the bytes in a 64 KiB buffer that
 * FlushBuffer writes out. A file opened for reading has a reader, one opened for writing has none,
 * and Flush and Close tell the two modes apart by that. m_failed records a write failure, and
 * every later write then refuses.
 */
#include "framework/text_file.h"

#include <cstring>

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

TextLineReader::ByteSource FileByteSource(HANDLE handle) {
    return [handle](char* buffer, size_t size) -> long long {
        DWORD got = 0;
        // -1 tells the reader that a read failed; at the end of the file the 0 bytes read are
        // passed on as they are.
        if (!ReadFile(handle, buffer, static_cast<DWORD>(size), &got, nullptr)) return -1;
        return got;
    };
}

CStdioFile::~CStdioFile() { Close(); }

bool CStdioFile::OpenRead(const char* path) {
    Close();
    m_failed = false;
    // Other programs may keep reading and writing the file while it is read.
    m_handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                           nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) return false;
    m_reader = std::make_unique<TextLineReader>(FileByteSource(m_handle), kBufferSize);
    return true;
}

bool CStdioFile::OpenWrite(const char* path) {
    Close();
    m_failed = false;
    // Share mode 0 keeps every other handle off the file while it is written; CREATE_ALWAYS
    // empties one that exists.
    m_handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) return false;
    // Reserving once means the buffer never reallocates as WriteRaw fills it up to kBufferSize.
    m_out.reserve(kBufferSize);
    return true;
}

bool CStdioFile::ReadString(CString& line) {
    if (!m_reader) return false;
    if (!m_reader->ReadLine(m_line)) {
        // At the end or on a read error the line is emptied; the reader's Failed, checked at
        // Close, tells the two apart.
        line.Empty();
        return false;
    }
    line = CString(m_line);
    return true;
}

bool CStdioFile::WriteRaw(const char* data, size_t size) {
    while (size > 0) {
        size_t room = kBufferSize - m_out.size();
        // A full buffer is written out before more bytes go in, so the buffer never grows past
        // kBufferSize.
        if (room == 0) {
            if (!FlushBuffer()) return false;
            continue;
        }
        size_t n = size < room ? size : room;
        m_out.insert(m_out.end(), data, data + n);
        data += n;
        size -= n;
    }
    return true;
}

bool CStdioFile::WriteString(const char* text) { return WriteString(text, std::strlen(text)); }

bool CStdioFile::WriteString(const char* text, size_t length) {
    if (m_handle == INVALID_HANDLE_VALUE || m_failed) return false;
    const char* end = text + length;
    while (text < end) {
        // Example: "a\nb" writes "a", then "\r\n", then "b"; text with no LF goes out unchanged.
        const char* lf = static_cast<const char*>(std::memchr(text, '\n', end - text));
        const char* stop = lf ? lf : end;
        if (!WriteRaw(text, stop - text)) return false;
        if (!lf) break;
        if (!WriteRaw("\r\n", 2)) return false;
        text = lf + 1;
    }
    return true;
}

bool CStdioFile::FlushBuffer() {
    size_t done = 0;
    while (done < m_out.size()) {
        DWORD wrote = 0;
        if (!WriteFile(m_handle, m_out.data() + done, static_cast<DWORD>(m_out.size() - done),
                       &wrote, nullptr) ||
            wrote == 0) {
            m_failed = true;
            return false;
        }
        done += wrote;
    }
    m_out.clear();
    return true;
}

bool CStdioFile::Flush() {
    if (m_handle == INVALID_HANDLE_VALUE) return false;
    if (m_failed || !FlushBuffer()) return false;
    // Only a written file is forced to the disk; a file opened for reading has nothing to flush.
    if (m_reader == nullptr && !FlushFileBuffers(m_handle)) m_failed = true;
    return !m_failed;
}

bool CStdioFile::Close() {
    if (m_handle == INVALID_HANDLE_VALUE) return !m_failed;
    // A read file is judged by its reader's errors, a written one by the last flush of its buffer.
    bool ok = m_reader ? !m_reader->Failed() : (!m_failed && FlushBuffer());
    if (!CloseHandle(m_handle)) ok = false;
    m_handle = INVALID_HANDLE_VALUE;
    m_reader.reset();
    m_out.clear();
    if (!ok) m_failed = true;
    return ok;
}

// True once the file opens, even when it holds no line; the line is then empty.
bool ReadFirstLine(const char* path, CString& line) {
    CStdioFile file;
    line.Empty();
    if (!file.OpenRead(path)) return false;
    file.ReadString(line);
    return true;
}
