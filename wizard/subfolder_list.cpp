/*
 * Fills `names` with ".." and then each folder the pattern finds, skipping files and dot entries,
 * up to kMaxSubfolders names; a failed search leaves just "..", giving 1.
 */
#include "wizard/subfolder_list.h"

#include "framework/file_find.h"

int ListSubfolders(std::vector<CString>& names, const char* pattern) {
    names.clear();
    names.push_back("..");
    CFileFind find;
    if (!find.FindFile(pattern)) return 1;
    while (static_cast<int>(names.size()) < kMaxSubfolders && find.FindNextFile()) {
        if (find.IsDots() || !find.IsDirectory()) continue;
        names.push_back(find.GetFileName());
    }
    find.Close();
    return static_cast<int>(names.size());
}
