#include "masters/master_rewrite.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "masters/record_stream.h"

namespace {

constexpr DWORD kChunk = 256 * 1024;

class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE handle) : m_handle(handle) {}
    ~ScopedHandle() { Close(); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    bool Close() {
        bool ok = !IsValid() || CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return ok;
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

// Read and write access without sharing: a master file that is read-only or held open by
// another program cannot be converted.
HANDLE OpenMasterFile(const char* path) {
    if (IsReadOnly(path)) return INVALID_HANDLE_VALUE;
    return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// Creates the work file or empties one left behind; a read-only one is refused.
HANDLE CreateWorkFile(const char* path) {
    if (IsReadOnly(path)) return INVALID_HANDLE_VALUE;
    return CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

bool WriteAll(HANDLE file, std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(file, bytes.data() + done, size, &wrote, nullptr) || wrote == 0) {
            return false;
        }
        done += wrote;
    }
    bytes.clear();
    return true;
}

// Streams the converted records of the master file into the work file and puts them on the
// disk; true only when every byte was read and written.
bool WriteWorkFile(HANDLE master, HANDLE work, RecordRule rule) {
    RecordConverter converter(rule);
    std::vector<char> input(kChunk);
    std::string output;
    output.reserve(2 * kChunk);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(master, input.data(), kChunk, &got, nullptr)) return false;
        if (got == 0) break;
        bool more = converter.Feed(input.data(), got, output);
        if (output.size() >= kChunk && !WriteAll(work, output)) return false;
        if (!more) break;
    }
    converter.Finish(output);
    return WriteAll(work, output) && FlushFileBuffers(work);
}

}  // namespace

bool RewriteMasterFile(const CString& folder, const CString& name, RecordRule rule,
                       const ReplaceMaster& replace) {
    const CString masterPath = folder + name;
    const CString workPath = folder + "temp.mst";

    ScopedHandle master(OpenMasterFile(masterPath));
    if (!master.IsValid()) return false;
    // A work file that cannot be made (a read-only "temp.mst" left behind, a folder that
    // cannot be written) is not ours to remove.
    ScopedHandle work(CreateWorkFile(workPath));
    if (!work.IsValid()) return false;

    bool ok = WriteWorkFile(master.Get(), work.Get(), rule);
    ok = work.Close() && ok;
    master.Close();
    if (ok && replace) {
        ok = replace(workPath, masterPath);
    } else if (ok) {
        ok = MoveFileExA(workPath, masterPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (!ok) {
        // The caller may ask the system why the conversion failed (a full disk, a file held
        // open): the error outlives the removal of the work file.
        const DWORD error = GetLastError();
        DeleteFileA(workPath);
        SetLastError(error);
    }
    return ok;
}
