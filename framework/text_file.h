#pragma once
// CStdioFile: a text file read line by line or written in text mode ("\n" goes out as CR LF),
// with buffered I/O. Errors are return values; a write error is remembered and reported by
// Flush and Close, so a caller can check once at the end.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/cstring.h"
#include "framework/text_lines.h"

class CStdioFile {
public:
    CStdioFile() = default;
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // Opens an existing file for reading, sharing it with other readers and writers.
    bool OpenRead(const char* path);
    // Creates the file, or empties an existing one, for writing.
    bool OpenWrite(const char* path);
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

    // The next line without its line end; false at the end or on a read error (see Failed).
    bool ReadString(CString& line);
    // Writes the text, each "\n" as CR LF.
    bool WriteString(const char* text);
    bool WriteString(const char* text, size_t length);
    // Writes out the buffer and asks the system to put the file on the disk.
    bool Flush();
    // Closes the file; false when anything written did not reach the file.
    bool Close();
    bool Failed() const { return m_failed || (m_reader && m_reader->Failed()); }

private:
    bool WriteRaw(const char* data, size_t size);
    bool FlushBuffer();

    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::unique_ptr<TextLineReader> m_reader;
    std::string m_line;
    std::vector<char> m_out;
    bool m_failed = false;
};

// A byte source reading a file handle from its current position; -1 on a read error.
TextLineReader::ByteSource FileByteSource(HANDLE handle);

// Reads the first line of a text file; false when the file does not open.
bool ReadFirstLine(const char* path, CString& line);
