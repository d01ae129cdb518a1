#include "engine/win32_files.h"

#include <direct.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "engine/path_parts.h"

namespace {

// A path without any folder would make the profile functions look in the Windows directory;
// the engine means the current directory, as every other file call does.
CString ProfilePath(const CString& iniPath) {
    if (iniPath.Find('\\') >= 0 || iniPath.Find('/') >= 0 || iniPath.Find(':') >= 0) return iniPath;
    return ".\\" + iniPath;
}

// Far beyond any settings value; only guards the loop against a file that keeps growing.
constexpr size_t kProfileValueLimit = size_t(1) << 24;

}  // namespace

bool PathExists(const CString& path) { return _access(path, 0) == 0; }

void MakeFolder(const CString& path) { _mkdir(path); }

unsigned long long FileSize(const CString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return 0;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

CString WindowsDirectory() {
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        UINT n = GetWindowsDirectoryA(&buffer[0], static_cast<UINT>(buffer.size()));
        if (n == 0) return CString();
        if (n < buffer.size()) {
            buffer.resize(n);
            return CString(std::move(buffer));
        }
        buffer.assign(n + 1, '\0');
    }
}

bool IsOnRemovableDrive(const CString& path) {
    const CString root = DriveRootOf(path);
    return GetDriveTypeA(root.IsEmpty() ? nullptr : root.c_str()) == DRIVE_REMOVABLE;
}

CString ReadProfileString(const char* section, const char* key, const char* defaultValue,
                          const CString& iniPath) {
    const CString path = ProfilePath(iniPath);
    std::string buffer(256, '\0');
    for (;;) {
        DWORD n = GetPrivateProfileStringA(section, key, defaultValue, &buffer[0],
                                           static_cast<DWORD>(buffer.size()), path);
        // A value that filled the buffer may have been cut: read again with more room.
        if (n + 1 < buffer.size() || buffer.size() >= kProfileValueLimit) {
            buffer.resize(n);
            return CString(std::move(buffer));
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
}

bool WriteProfileString(const char* section, const char* key, const char* value,
                        const CString& iniPath) {
    return WritePrivateProfileStringA(section, key, value, ProfilePath(iniPath)) != FALSE;
}
