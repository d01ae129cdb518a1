/*
 * Finds the product's settings file under the destination folder, checks the menu files two
 * products need, and reads the edition from the settings file. The locate and check functions
 * change the folder in place, so callers keep the form that worked.
 */
#include "engine/system_location.h"

#include "engine/win32_files.h"

namespace {

// A folder that does not exist gives 0 and is left untouched. A failed first try appends a
// backslash, which stays even when the second try also fails.
int Probe(CString& folder, const CString& name) {
    if (!PathExists(folder)) return 0;
    if (PathExists(folder + name)) return 1;
    folder += "\\";
    return PathExists(folder + name) ? 1 : 0;
}

CString UpperCased(const CString& s) {
    CString upper = s;
    upper.MakeUpper();
    return upper;
}

bool HasMenuFile(const CString& folder) {
    return PathExists(folder + "ve2menu.ini") || PathExists(folder + "ve1menu.ini");
}

}  // namespace

int LocateSettingsFile(CString& folder, const CString& name) {
    if (Probe(folder, name)) return 1;
    // Turns a bare drive letter such as "C" into the drive root "C:\".
    folder += ":\\";
    return Probe(folder, name);
}

int CheckMenuFiles(CString& folder, const CString& name) {
    const CString upper = UpperCased(name);
    // The name is compared case-insensitively; any other settings file passes without the folder
    // being looked at.
    if (upper != "VEMORA1.INI" && upper != "SILVOK1.INI") return 1;
    if (!PathExists(folder)) return 0;
    if (HasMenuFile(folder)) return 1;
    folder += "\\";
    return HasMenuFile(folder) ? 1 : 0;
}

int IdentifySystem(const CString& folder, const CString& name,
                   const CString (&keywords)[kSystemKeywordCount]) {
    const CString iniPath = folder + name;
    if (UpperCased(name) == "PIROSET1.INI") {
        // An absent MAKER key falls back to "1".
        const CString maker = ReadProfileString("SYSTEM", "MAKER", "1", iniPath);
        return LeadingNumber(maker) == 1 ? kSystemIndexPirosetMaker1 : kSystemIndexPirosetOther;
    }
    const CString title = ReadProfileString("SYSTEM", "TITLE", "", iniPath);
    // Keywords are tried in order and the first found wins: a title holding keywords[2] gives 3.
    for (int i = 0; i < kSystemKeywordCount; ++i) {
        if (title.Find(keywords[i]) >= 0) return i + 1;
    }
    return kSystemIndexNone;
}

bool LocateWithNameRule(const CString& destFolder, const CString& settingsFileLine,
                        SettingsLocation& found) {
    const bool tryKnownNames = settingsFileLine == kSettingsFileTryKnown;
    const char* const knownNames[] = {"vemora1.ini", "piroset1.ini"};
    const int attempts = tryKnownNames ? 2 : 1;
    for (int i = 0; i < attempts; ++i) {
        // Each attempt starts from a fresh copy of destFolder, since LocateSettingsFile changes it
        // in place; found is written only on success.
        CString folder = destFolder;
        const CString name = tryKnownNames ? CString(knownNames[i]) : settingsFileLine;
        if (LocateSettingsFile(folder, name)) {
            found.targetFolder = folder;
            found.settingsFile = name;
            return true;
        }
    }
    return false;
}
