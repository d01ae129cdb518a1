#include "framework/file_find.h"
#include "masters/material_conversions.h"
#include "masters/record_rules.h"

int ListFiles(std::vector<CString>& names, const char* pattern) {
    names.clear();
    CFileFind finder;
    if (!finder.FindFile(pattern)) return 0;
    while (names.size() < static_cast<size_t>(kMaxMasterFiles) && finder.FindNextFile()) {
        if (finder.IsDots() || finder.IsDirectory()) continue;
        // The search also matches short (8.3) names; only the entry's own name counts.
        CString name = finder.GetFileName();
        if (IsMasterFileName(name)) names.push_back(name);
    }
    finder.Close();
    return static_cast<int>(names.size());
}
