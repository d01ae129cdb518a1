#include "masters/material_conversions.h"

#include <windows.h>

#include "masters/master_rewrite.h"
#include "masters/record_rules.h"

namespace {

// Longer values cannot name a folder the ANSI file functions reach; they are refused whole
// rather than cut into some other path.
constexpr DWORD kMasterFolderBuffer = 1024;

bool IsFile(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadMasterFolder(const char* settingsFilePath, CString& folder) {
    if (!IsFile(settingsFilePath)) return false;
    char buffer[kMasterFolderBuffer];
    DWORD length = GetPrivateProfileStringA("DIR", "MASTER", "", buffer, kMasterFolderBuffer,
                                            settingsFilePath);
    if (length == 0 || length >= kMasterFolderBuffer - 1) return false;
    folder = CString(buffer, length);
    return true;
}

int ConvertFolder(const char* masterSetFolder, RecordRule rule,
                  const ReplaceMaster& replace = nullptr) {
    const CString folder(masterSetFolder);
    // Every path of the pass is the folder followed by a master file name or "temp.mst".
    if (folder.GetLength() + kLongestMasterFileName >= MAX_PATH) return 0;

    std::vector<CString> names;
    // The whole list is taken before any file is touched, so replacing master files cannot
    // change which files the pass visits.
    if (ListFiles(names, folder + "zai??" "?-3.mst") == kListingFailed)  // "??-" is a trigraph
        return 0;
    for (const CString& name : names) {
        if (!RewriteMasterFile(folder, name, rule, replace)) return 0;
    }
    return 1;
}

int ConvertMaterial(const char* settingsFilePath, RecordRule rule,
                    const ReplaceMaster& replace) {
    CString masterFolder;
    if (!ReadMasterFolder(settingsFilePath, masterFolder)) return 0;
    if (!ConvertFolder(masterFolder + "1\\", rule, replace)) return 0;
    return ConvertFolder(masterFolder + "21\\", rule, replace);
}

}  // namespace

int ConvertSizeFolder(const char* masterSetFolder) {
    return ConvertFolder(masterSetFolder, ApplySizeRule);
}

int ConvertTypeFolder(const char* masterSetFolder) {
    return ConvertFolder(masterSetFolder, ApplyTypeRule);
}

int ConvertMaterialSize(const char* settingsFilePath, const ReplaceMaster& replace) {
    return ConvertMaterial(settingsFilePath, ApplySizeRule, replace);
}

int ConvertMaterialType(const char* settingsFilePath, const ReplaceMaster& replace) {
    return ConvertMaterial(settingsFilePath, ApplyTypeRule, replace);
}
