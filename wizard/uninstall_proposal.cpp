#include "wizard/uninstall_proposal.h"

#include <windows.h>

#include <string>

#include "wizard/uninstall_string.h"

namespace {

constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kValueName[] = "UninstallString";
constexpr char kEndOfNames[] = "NULL";

// The value's bytes up to its first zero byte; empty when the key has no such value.
// The size is asked first, and asked again should the value grow between the two calls.
CString QueryValueText(HKEY key) {
    std::string data;
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD size = 0;
        if (::RegQueryValueExA(key, kValueName, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
            return CString();
        data.assign(static_cast<size_t>(size) + 1, '\0');
        LONG result = ::RegQueryValueExA(key, kValueName, nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(&data[0]), &size);
        if (result == ERROR_MORE_DATA) continue;
        if (result != ERROR_SUCCESS) return CString();
        data.resize(static_cast<size_t>(size));
        const size_t end = data.find('\0');
        if (end != std::string::npos) data.resize(end);
        return CString(std::move(data));
    }
    return CString();
}

// Opens the key for reading only (a standard user may not open it with full access).
bool OpenUninstallKey(const CString& name, HKEY& key) {
    const CString path = CString(kUninstallKey) + name;
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE | view, &key) ==
            ERROR_SUCCESS)
            return true;
    }
    return false;
}

}  // namespace

CString ReadUninstallString(const CString* names, int count) {
    for (int i = 0; i < count; ++i) {
        if (names[i] == kEndOfNames) break;
        HKEY key;
        if (!OpenUninstallKey(names[i], key)) continue;
        CString value = QueryValueText(key);
        ::RegCloseKey(key);
        return value;
    }
    return CString();
}

int ProposeUninstallFolder(const CString* names, int count, CString& folder) {
    return FolderFromUninstallString(ReadUninstallString(names, count), folder);
}
