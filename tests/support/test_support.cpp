/*
 * Test helpers for running under Wine. TempDir makes a uniquely named folder and, when destroyed,
 * removes it with RemoveTree, which uses ListFolder to walk into subfolders. The file helpers read
 * and write exact bytes through Win32 calls, and MakeDirs creates the parent folders first.
 * Snapshot turns a tree into a sorted map from relative path to attributes and bytes, and
 * Differences compares two such maps. UnixPath asks Wine's kernel32 for a path's Unix name;
 * ScopedDrive uses it, defines the drive letter through SendDriveRequest to Wine's mount manager,
 * and removes the letter again when destroyed.
 */
#include "tests/support/test_support.h"

#include <winioctl.h>

#include <algorithm>
#include <cstring>

namespace testing_support {
namespace {

// Wine's own mount manager extension: the request winecfg makes to define a drive letter.
constexpr DWORD kDefineUnixDrive =
    CTL_CODE('m', 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

// The request for kDefineUnixDrive. The Unix path's bytes follow this struct in the same buffer
// and are found through mountPointOffset; fields that are never set stay zero because the buffer
// starts zero-filled.
struct MountMgrUnixDrive {
    ULONG size;
    ULONG type;
    ULONG fsType;
    DWORD serial;
    ULONGLONG unixDev;
    WCHAR letter;
    USHORT mountPointOffset;
    USHORT deviceOffset;
    USHORT labelOffset;
};

bool SendDriveRequest(char letter, const std::string& unixPath, UINT driveType) {
    HANDLE mgr = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    if (mgr == INVALID_HANDLE_VALUE) return false;
    // The buffer holds the struct, then the path, then one zero byte, so the path ends in a NUL.
    // For "/tmp/x" the size is sizeof(MountMgrUnixDrive) + 7.
    std::vector<char> buffer(sizeof(MountMgrUnixDrive) + unixPath.size() + 1, 0);
    auto* request = reinterpret_cast<MountMgrUnixDrive*>(buffer.data());
    request->size = static_cast<ULONG>(buffer.size());
    request->type = driveType;
    request->letter = static_cast<WCHAR>(tolower(static_cast<unsigned char>(letter)));
    // An empty path leaves mountPointOffset at 0. RemoveWineDrive sends exactly this form, with
    // DRIVE_NO_ROOT_DIR.
    if (!unixPath.empty()) {
        request->mountPointOffset = sizeof(MountMgrUnixDrive);
        std::memcpy(buffer.data() + sizeof(MountMgrUnixDrive), unixPath.c_str(), unixPath.size());
    }
    DWORD returned = 0;
    BOOL ok = DeviceIoControl(mgr, kDefineUnixDrive, buffer.data(),
                              static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    CloseHandle(mgr);
    return ok != FALSE;
}

}  // namespace

// The name joins the process id, the tick count and a counter kept for the whole process. On
// ERROR_ALREADY_EXISTS the loop tries the next counter value. On any other error m_path stays
// empty, so the destructor removes nothing.
TempDir::TempDir() {
    char base[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof base, base);
    std::string root(base, n);
    static unsigned counter = 0;
    for (;;) {
        std::string candidate = root + "mendor-test-" + std::to_string(GetCurrentProcessId()) +
                                "-" + std::to_string(GetTickCount()) + "-" +
                                std::to_string(++counter);
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            m_path = candidate + "\\";
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
}

TempDir::~TempDir() {
    // m_path ends in a backslash. Dropping it gives RemoveTree the bare folder, which it joins as
    // path + "\\" + name.
    if (!m_path.empty()) RemoveTree(m_path.substr(0, m_path.size() - 1));
}

// Returns false when the path exists as a file. Parents are created first, by recursion, and their
// results are ignored: the final CreateDirectoryA decides the result.
bool MakeDirs(const std::string& path) {
    if (path.empty()) return true;
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // The search starts before the last character, so a trailing backslash is skipped. For
    // "C:\a\b\" (size 7) it starts at index 5 and finds index 4, giving the parent "C:\a". The
    // check slash > 2 keeps the recursion from going down to "C:\".
    size_t slash = path.find_last_of('\\', path.size() >= 2 ? path.size() - 2 : 0);
    if (slash != std::string::npos && slash > 2) MakeDirs(path.substr(0, slash));
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos && slash > 2) MakeDirs(path.substr(0, slash));
    // Clears read-only and other attributes so CREATE_ALWAYS can replace the file. The result is
    // ignored, so a file that does not exist yet is fine.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD wrote = 0;
    // Empty bytes skip WriteFile; wrote stays 0, which equals the size, so an empty file counts as
    // written.
    BOOL ok = bytes.empty() ||
              WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
    CloseHandle(h);
    return ok && wrote == bytes.size();
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return WriteFileBytes(path, bytes);
}

std::string ReadFileBytes(const std::string& path, bool* ok) {
    // ok turns true only once the file has opened.
    if (ok) *ok = false;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(h);
    if (ok) *ok = true;
    return bytes;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTree(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // Keeps only the directory bit, which drops read-only, so DeleteFileA or RemoveDirectoryA can
    // remove the entry.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL | (attributes & FILE_ATTRIBUTE_DIRECTORY));
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileA(path.c_str());
        return;
    }
    // Children go first, because RemoveDirectoryA removes only an empty folder.
    for (const std::string& name : ListFolder(path)) RemoveTree(path + "\\" + name);
    RemoveDirectoryA(path.c_str());
}

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::string base = folder;
    // Adds the separator so that the "*" pattern lists what is inside the folder.
    if (!base.empty() && base.back() != '\\') base += '\\';
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((base + "*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0)
            names.push_back(data.cFileName);
    } while (FindNextFileA(h, &data));
    FindClose(h);
    // Sorting by byte value gives a fixed order, whatever order the file system returns.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// relative is empty or ends in a backslash. Folder keys get a trailing backslash and their value
// is only the attributes. A file's value is its attributes in decimal, a colon, then its bytes, so
// a change to either shows as a difference. An entry whose attributes cannot be read is handled as
// a file.
void AddToSnapshot(const std::string& folder, const std::string& relative, TreeSnapshot& tree) {
    for (const std::string& name : ListFolder(folder + relative)) {
        const std::string path = relative + name;
        const DWORD attributes = GetFileAttributesA((folder + path).c_str());
        const std::string kind = std::to_string(attributes) + ":";
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            tree[path + "\\"] = kind;
            AddToSnapshot(folder, path + "\\", tree);
        } else {
            tree[path] = kind + ReadFileBytes(folder + path);
        }
    }
}

}  // namespace

TreeSnapshot Snapshot(const std::string& folder) {
    TreeSnapshot tree;
    // Makes sure there is a trailing backslash, so that folder + relative forms a valid path.
    AddToSnapshot(folder.back() == '\\' ? folder : folder + "\\", "", tree);
    return tree;
}

// The first loop reports changed or extra paths, the second reports missing ones. Actual {a, b}
// against expected {b with other bytes, c} gives "a b missing c ".
std::string Differences(const TreeSnapshot& actual, const TreeSnapshot& expected) {
    std::string paths;
    for (const auto& entry : actual) {
        auto other = expected.find(entry.first);
        if (other == expected.end() || other->second != entry.second) paths += entry.first + " ";
    }
    for (const auto& entry : expected)
        if (!actual.count(entry.first)) paths += "missing " + entry.first + " ";
    return paths;
}

std::string UnixPath(const std::string& windowsPath) {
    using GetUnixName = char*(CDECL*)(LPCWSTR);
    auto get = reinterpret_cast<GetUnixName>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
    // Outside Wine kernel32 has no such export, so the result is "".
    if (!get) return std::string();
    // Passing -1 makes the first call measure the length including the terminator; the second call
    // converts into a buffer of that length.
    int n = MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, &wide[0], n);
    char* unix = get(wide.c_str());
    if (!unix) return std::string();
    std::string result(unix);
    // The name is copied into result, then its buffer is freed on the process heap.
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

bool DefineWineDrive(char letter, const std::string& unixPath, UINT driveType) {
    return SendDriveRequest(letter, unixPath, driveType);
}

bool RemoveWineDrive(char letter) { return SendDriveRequest(letter, std::string(), DRIVE_NO_ROOT_DIR); }

// The letter is stored in upper case. ok needs three things: a Unix path, an accepted mount
// manager request, and GetDriveTypeA reporting the type that was asked for.
ScopedDrive::ScopedDrive(char letter, const std::string& windowsFolder, UINT driveType)
    : m_letter(static_cast<char>(toupper(static_cast<unsigned char>(letter)))) {
    std::string unix = UnixPath(windowsFolder);
    m_ok = !unix.empty() && DefineWineDrive(m_letter, unix, driveType) &&
           GetDriveTypeA(root().c_str()) == driveType;
}

// The letter is removed even when ok is false.
ScopedDrive::~ScopedDrive() { RemoveWineDrive(m_letter); }

bool CopyTree(const std::string& fromFolder, const std::string& toFolder) {
    const auto folder = [](const std::string& path) {
        return path.empty() || path.back() == '\\' ? path : path + "\\";
    };
    const std::string from = folder(fromFolder), to = folder(toFolder);
    // Every missing level of the destination, from the top.
    for (size_t end = to.find('\\', 3); end != std::string::npos; end = to.find('\\', end + 1))
        ::CreateDirectoryA(to.substr(0, end).c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((from + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    do {
        const std::string name = found.cFileName;
        // In a do-while, continue jumps to the FindNextFileA condition, so the search still moves
        // on.
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The call comes before && ok, so one failure does not stop the remaining entries from
            // being copied.
            ok = CopyTree(from + name, to + name) && ok;
        } else {
            // FALSE lets CopyFileA overwrite a file that already exists at the destination.
            ok = ::CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE) && ok;
        }
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return ok;
}


}  // namespace testing_support
