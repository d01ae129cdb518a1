#pragma once
// Material master conversions: every master file "zai???-3.mst" of the two master set folders
// below the product's master folder is rewritten record by record through the work file
// "temp.mst", by the size rule or by the type rule (masters/record_rules.h).
//
// A master file is replaced only by a work file that was written and flushed whole, in one
// step, so the folder always holds either the old master file or the new one. Any failure
// leaves the master file being converted as it was (unless the caller's replace moved it) and
// ends the conversion with 0; master files converted before it stay converted.
#include <vector>

#include "framework/cstring.h"
#include "masters/master_rewrite.h"

// Both take the full path of the product's settings file (key "MASTER" of section "DIR" names
// the master folder) and convert the master set folders "1\" and then "21\" below it; the
// second only when the first succeeded. 1 = success, 0 = failure. A missing settings file or
// an empty master folder is a failure with nothing converted: the set folders would otherwise
// be looked for in whatever the current directory is.
// replace, when given, puts each converted master file in place (master_rewrite.h).
int ConvertMaterialSize(const char* settingsFilePath, const ReplaceMaster& replace = nullptr);
int ConvertMaterialType(const char* settingsFilePath, const ReplaceMaster& replace = nullptr);

// Convert every master file of one master set folder (the path ends in a backslash).
// 1 = success, also when the folder holds no master file or does not exist; 0 = failure, also
// when the folder could not be searched.
int ConvertSizeFolder(const char* masterSetFolder);
int ConvertTypeFolder(const char* masterSetFolder);

// Upper bound of master files converted per master set folder.
constexpr int kMaxMasterFiles = 1000;

// Lists the files (no folders) matching the search pattern "<folder>zai???-3.mst" whose own
// name is a master file name, in the order the directory search yields them, at most
// kMaxMasterFiles. Returns the number of names stored in `names` (which is replaced), or
// kListingFailed when the search failed (a folder that does not exist holds no names).
int ListFiles(std::vector<CString>& names, const char* pattern);
constexpr int kListingFailed = -1;
