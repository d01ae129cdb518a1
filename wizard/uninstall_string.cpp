#include "wizard/uninstall_string.h"

#include <cstddef>
#include <string>

namespace {

constexpr char kLogMarker[] = " -f";
constexpr char kNextOption[] = " -";

// Splits `path` as the runtime's _splitpath does for the drive and directory: the drive is the
// first two characters when the second is a colon; the directory runs from there up to and
// including the last backslash or slash. Double-byte characters are units, so the trail byte of
// a character such as "ソ" is never taken for a backslash.
void SplitDriveAndDirectory(const std::string& path, std::string& drive, std::string& directory) {
    const size_t driveLength = (path.size() >= 2 && path[1] == ':') ? 2 : 0;
    size_t directoryEnd = driveLength;  // one past the last separator
    for (size_t i = driveLength; i < path.size();) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (IsShiftJisLeadByte(c) && i + 1 < path.size()) {
            i += 2;
            continue;
        }
        ++i;
        if (c == '\\' || c == '/') directoryEnd = i;
    }
    drive = path.substr(0, driveLength);
    directory = path.substr(driveLength, directoryEnd - driveLength);
}

// True when the last character (not merely the last byte) is a backslash.
bool EndsWithBackslashCharacter(const std::string& text) {
    bool last = false;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        last = (c == '\\');
        i += (IsShiftJisLeadByte(c) && i + 1 < text.size()) ? 2 : 1;
    }
    return last;
}

}  // namespace

int ParseUninstallString(CString& text) {
    const int marker = text.Find(kLogMarker);
    if (marker < 0) return 0;
    CString argument = text.Mid(marker + static_cast<int>(sizeof kLogMarker - 1));
    const int nextOption = argument.Find(kNextOption);
    if (nextOption >= 0) argument = argument.Left(nextOption);

    std::string drive, directory;
    SplitDriveAndDirectory(argument.str(), drive, directory);
    text = CString(drive + directory);
    return 1;
}

int FolderFromUninstallString(const CString& value, CString& folder) {
    CString text = value;
    if (!ParseUninstallString(text)) return 0;
    std::string result = text.str();
    if (EndsWithBackslashCharacter(result)) result.pop_back();
    folder = CString(std::move(result));
    return 1;
}
