// The Windows build: Win32 files, names in code page 932 through the ANSI calls.
#include <windows.h>

#include "lzh/command/file_ops.h"
#include "lzh/core/names.h"

namespace lzh_command {
namespace {

// CP932 lead-byte ranges; the byte after a lead byte belongs to the same character.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Codes not listed here all become Other.
FileError ErrorOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return FileError::NotFound;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FileError::DiskFull;
        default:
            return FileError::Other;
    }
}

// Owns the handle it is given and closes it when destroyed.
class Win32InputFile : public InputFile {
  public:
    explicit Win32InputFile(HANDLE h) : m_handle(h) {}
    ~Win32InputFile() override { CloseHandle(m_handle); }
    long Read(uint8_t* buffer, size_t size) override {
        size_t done = 0;
        while (done < size) {
            // Each request is capped at 0x10000000 bytes so it fits a DWORD; a 0x30000000-byte
            // read takes three ReadFile calls. A read of zero bytes ends the loop at end of file.
            DWORD want = size - done > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size - done);
            DWORD got = 0;
            if (!ReadFile(m_handle, buffer + done, want, &got, nullptr)) return -1;
            if (got == 0) break;
            done += got;
        }
        return static_cast<long>(done);
    }
    // A failed size query gives 0.
    uint64_t Size() override {
        LARGE_INTEGER size;
        return GetFileSizeEx(m_handle, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
    }

  private:
    HANDLE m_handle;
};

class Win32OutputFile : public OutputFile {
  public:
    explicit Win32OutputFile(HANDLE h) : m_handle(h) {}
    ~Win32OutputFile() override {
        if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    }
    // Writes in the same capped chunks. The first failure is kept and stops later writes; a
    // not-found code is reported as Other and a write of zero bytes is Other too.
    bool Write(const uint8_t* data, size_t size) override {
        while (size > 0 && m_error == FileError::None) {
            DWORD want = size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size);
            DWORD written = 0;
            if (!WriteFile(m_handle, data, want, &written, nullptr)) {
                m_error = ErrorOf(GetLastError());
                if (m_error == FileError::NotFound) m_error = FileError::Other;
                break;
            }
            if (written == 0) {
                m_error = FileError::Other;
                break;
            }
            data += written;
            size -= written;
        }
        return m_error == FileError::None;
    }
    void SetTime(const lzh::MemberHeader& h) override {
        FILETIME ft;
        if (h.hasUnixTime) {
            // FILETIME counts 100-nanosecond ticks from an earlier epoch than Unix time, and
            // 11644473600 is the seconds between the two; unixTime 0 gives 116444736000000000
            // ticks.
            ULONGLONG ticks = (static_cast<ULONGLONG>(h.unixTime) + 11644473600ULL) * 10000000ULL;
            ft.dwLowDateTime = static_cast<DWORD>(ticks);
            ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
        } else {
            FILETIME local;
            // DOS times are stored as local time, so the FILETIME is converted to UTC; if either
            // conversion fails the file keeps its time.
            if (!DosDateTimeToFileTime(static_cast<WORD>(h.dosTime >> 16),
                                       static_cast<WORD>(h.dosTime & 0xFFFF), &local) ||
                !LocalFileTimeToFileTime(&local, &ft))
                return;
        }
        // Only the last-write time is set; creation and access times are left alone.
        SetFileTime(m_handle, nullptr, nullptr, &ft);
    }
    // The handle is cleared before closing so the destructor does not close it again; a close
    // failure is recorded only when no write failed first.
    bool Close() override {
        HANDLE h = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        if (!CloseHandle(h) && m_error == FileError::None) m_error = ErrorOf(GetLastError());
        return m_error == FileError::None;
    }
    FileError Error() const override { return m_error; }

  private:
    HANDLE m_handle;
    FileError m_error = FileError::None;
};

DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

}  // namespace

std::unique_ptr<InputFile> InputFile::Open(const std::string& path, FileError& error) {
    // FILE_SHARE_READ lets others read the archive while it is open; unlike the POSIX build, no
    // other spelling of the extension is tried.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = ErrorOf(GetLastError());
        return nullptr;
    }
    error = FileError::None;
    return std::unique_ptr<InputFile>(new Win32InputFile(h));
}

std::unique_ptr<OutputFile> OutputFile::CreateNew(const std::string& path, FileError& error) {
    // CREATE_NEW fails when the name exists, so nothing is overwritten; sharing 0 keeps the file
    // to this handle until it closes. A missing path is reported as Other, so only Open reports
    // NotFound.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = ErrorOf(GetLastError());
        if (error == FileError::NotFound) error = FileError::Other;
        return nullptr;
    }
    error = FileError::None;
    return std::unique_ptr<OutputFile>(new Win32OutputFile(h));
}

bool FolderExists(const std::string& path) { return IsFolder(path); }
bool PathExists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }
bool IsFolder(const std::string& path) {
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
bool RemoveFile(const std::string& path) {
    // DeleteFileA refuses read-only files, so the attribute is cleared first; that call's result
    // is not checked.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileA(path.c_str()) != 0;
}
bool RenameFile(const std::string& from, const std::string& to) {
    // Without a replace flag MoveFileA fails when the target exists.
    return MoveFileA(from.c_str(), to.c_str()) != 0;
}

bool LocalFileName(const lzh::MemberHeader& header, std::string& name) {
    // A CP932 path is used as stored; only a Unicode-only name needs converting.
    if (!header.path.empty()) {
        name = lzh::LastComponent(header.path);
        return true;
    }
    std::u16string wide = lzh::LastComponent(header.unicodePath);
    BOOL usedDefault = FALSE;
    // The first call measures and the second fills. WC_NO_BEST_FIT_CHARS with usedDefault makes
    // any character without an exact CP932 form fail the name instead of being replaced by a
    // look-alike or default character.
    int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWSTR>(wide.c_str()),
                                static_cast<int>(wide.size()), nullptr, 0, nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return false;
    name.assign(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWSTR>(wide.c_str()),
                        static_cast<int>(wide.size()), &name[0], n, nullptr, &usedDefault);
    return !usedDefault;
}

std::string DisplayPath(const lzh::MemberHeader& header) {
    if (!header.path.empty() || header.unicodePath.empty()) return header.path;
    const std::u16string& wide = header.unicodePath;
    // Unlike LocalFileName, substitutes are allowed, since the text is only shown; a failed
    // conversion gives an empty name.
    int n = WideCharToMultiByte(932, 0, reinterpret_cast<LPCWSTR>(wide.c_str()),
                                static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string name(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(932, 0, reinterpret_cast<LPCWSTR>(wide.c_str()),
                            static_cast<int>(wide.size()), &name[0], n, nullptr, nullptr);
    return name;
}

// Upper-cases ASCII letters but skips the trail byte of each double-byte character: "abc" becomes
// "ABC", while the pair 0x82 0x61 keeps its 0x61 unchanged.
std::string FileNameKey(const std::string& name) {
    std::string key = name;
    for (size_t i = 0; i < key.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(key[i])) && i + 1 < key.size()) {
            ++i;
        } else if (key[i] >= 'a' && key[i] <= 'z') {
            key[i] = static_cast<char>(key[i] - 'a' + 'A');
        }
    }
    return key;
}

std::string FolderPrefix(const std::string& folder) {
    // Whether the folder already ends in a separator, reading double-byte characters whole
    // (ソ ends in byte 0x5C and is no separator).
    bool endsInSeparator = false;
    for (size_t i = 0; i < folder.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(folder[i])) && i + 1 < folder.size()) {
            ++i;
            endsInSeparator = false;
        } else {
            // A colon counts as a separator, so "C:" stays "C:" and names a path relative to that
            // drive, while "out" becomes "out\".
            endsInSeparator = folder[i] == '\\' || folder[i] == '/' || folder[i] == ':';
        }
    }
    // An empty folder stays empty, so member names are used as they are.
    return endsInSeparator || folder.empty() ? folder : folder + "\\";
}

// The console here shows CP932 directly, so text passes through unchanged.
std::string ForConsole(const std::string& text) { return text; }

}  // namespace lzh_command
