#include "masters/master_rewrite.h"

#include <windows.h>

#include "framework/text_file.h"

namespace {

constexpr size_t kReadBuffer = 64 * 1024;

class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE handle) : m_handle(handle) {}
    ~ScopedHandle() { Close(); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    void Close() {
        if (IsValid()) CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};

// Windows refuses to open a read-only file for writing; Wine running as root does not, since
// it leaves the check to Unix permissions. Asking first makes both behave the same.
bool IsReadOnly(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

HANDLE OpenMasterFile(const char* path) {
    if (IsReadOnly(path)) return INVALID_HANDLE_VALUE;
    return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

TextLineReader::ByteSource ReadFrom(HANDLE handle) {
    return [handle](char* buffer, size_t size) -> long long {
        DWORD got = 0;
        if (!ReadFile(handle, buffer, static_cast<DWORD>(size), &got, nullptr)) return -1;
        return got;
    };
}

// Streams the master file into the already created work file and closes the work file;
// true only when every record reached the disk.
bool WriteWorkFile(HANDLE master, CStdioFile& work, RecordRule rule) {
    TextLineReader reader(ReadFrom(master), kReadBuffer);
    bool ok = ConvertRecords(reader, rule, [&work](const std::string& record) {
        return work.WriteString(record.data(), record.size()) && work.WriteString("\n", 1);
    });
    ok = ok && work.Flush();
    return work.Close() && ok;
}

}  // namespace

bool RewriteMasterFile(const CString& folder, const CString& name, RecordRule rule) {
    const CString masterPath = folder + name;
    const CString workPath = folder + "temp.mst";

    ScopedHandle master(OpenMasterFile(masterPath));
    if (!master.IsValid()) return false;

    CStdioFile work;
    // A work file that cannot be made (a read-only "temp.mst" left behind, a folder that
    // cannot be written) is not ours to remove.
    if (IsReadOnly(workPath) || !work.OpenWrite(workPath)) return false;

    bool ok = WriteWorkFile(master.Get(), work, rule);
    master.Close();
    ok = ok && MoveFileExA(workPath, masterPath,
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!ok) DeleteFileA(workPath);
    return ok;
}
