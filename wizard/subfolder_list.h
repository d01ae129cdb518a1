#pragma once
// The sub-folders a directory search pattern finds, for the folder list of the folder dialog.
#include <vector>

#include "framework/cstring.h"

// The most names ListSubfolders gives, ".." included.
constexpr int kMaxSubfolders = 1000;

// Replaces `names` with ".." followed by the names of the folders that `pattern` (such as
// "c:\*.*" or "c:.\*.*") finds, in the order the search yields them: hidden and system folders
// too, never files, "." or "..". Stops at kMaxSubfolders names. Returns the number of names,
// at least 1. Names are kept whole, however long.
int ListSubfolders(std::vector<CString>& names, const char* pattern);
