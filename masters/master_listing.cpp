/*
 * Fills names with the entries a wildcard pattern finds that are files and pass IsMasterFileName,
 * at most kMaxMasterFiles of them, and returns their count, or kListingFailed when the search
 * reports an error.
 */
#include "framework/file_find.h"
#include "masters/material_conversions.h"
#include "masters/record_rules.h"

int ListFiles(std::vector<CString>& names, const char* pattern) {
    names.clear();
    CFileFind finder;
    // No match without an error is a count of 0.
    if (!finder.FindFile(pattern)) return finder.Failed() ? kListingFailed : 0;
    while (names.size() < static_cast<size_t>(kMaxMasterFiles)) {
        if (!finder.FindNextFile()) {
            if (finder.Failed()) return kListingFailed;
            break;
        }
        if (finder.IsDots() || finder.IsDirectory()) continue;
        // The search also matches short (8.3) names; only the entry's own name counts.
        CString name = finder.GetFileName();
        if (IsMasterFileName(name)) names.push_back(name);
    }
    return static_cast<int>(names.size());
}
