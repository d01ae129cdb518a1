#pragma once
// Finding the installed product in the destination folder: its settings file, whether this
// version may be updated (menu files), and which edition is installed.
#include "framework/cstring.h"
#include "update/update_record.h"

// Edition values of the system index besides the keyword numbers 1 to 15.
constexpr int kSystemIndexNone = -1;
constexpr int kSystemIndexPirosetMaker1 = 0;
constexpr int kSystemIndexPirosetOther = 99;

// 1 when folder + name names an existing file, trying the folder as given, then with a
// backslash, then (for a bare drive letter) as a drive root. The folder is changed in place:
// after success it is the target folder. 0 when not found.
int LocateSettingsFile(CString& folder, const CString& name);

// 1 when the update may proceed: products other than vemora1/silvok1 always may; those two
// only when the folder holds ve2menu.ini or ve1menu.ini. May append a backslash to the folder.
int CheckMenuFiles(CString& folder, const CString& name);

// The system index of the installed product: from MAKER for piroset1.ini (0 or 99), else the
// 1-based number of the first keyword found in the product's TITLE; -1 when none matches.
int IdentifySystem(const CString& folder, const CString& name,
                   const CString (&keywords)[kSystemKeywordCount]);

// The settings file name line of info.txt that asks for the known names to be tried.
constexpr const char kSettingsFileTryKnown[] = "NULL";

struct SettingsLocation {
    CString targetFolder;
    CString settingsFile;  // the name found, for everything after the location
};

// Locates the settings file for one run. When settingsFileLine is "NULL", vemora1.ini and
// then piroset1.ini are tried, each from the destination folder as confirmed.
bool LocateWithNameRule(const CString& destFolder, const CString& settingsFileLine,
                        SettingsLocation& found);
