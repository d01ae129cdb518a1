#include "update/entry_place.h"

#include <cstring>

#include "framework/cstring.h"

namespace {

// The name Windows opens for a path component: trailing dots and blanks are dropped.
std::string AsWindowsOpens(const std::string& component) {
    size_t end = component.size();
    while (end > 0 && (component[end - 1] == '.' || component[end - 1] == ' ')) --end;
    return component.substr(0, end);
}

bool SameAsciiName(const std::string& name, const char* lower) {
    if (name.size() != std::strlen(lower)) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// A name in the product folder's top level that is Mendor's own: the journal folder, the lock
// of an unattended run, the log and the log it rotates, or the short (8.3) name of any of them.
bool IsMendorsName(const std::string& component) {
    const std::string name = AsWindowsOpens(component);
    for (const char* own : {"mendor-journal", "mendor.lock", "mendor.log", "mendor.log.1"})
        if (SameAsciiName(name, own)) return true;
    return name.size() > 7 && SameAsciiName(name.substr(0, 7), "mendor~");
}

// Walks the subfolder's components. Sets atTop when it leads to the product folder itself.
EntryPlace WalkSubfolder(const std::string& subfolder, bool& atTop) {
    atTop = true;
    if (subfolder.empty()) return EntryPlace::Inside;
    // A root ("\WINDOWS\", "\\server\share\") or a drive ("C:\", "C:TEMP\").
    if (subfolder[0] == '\\' || subfolder[0] == '/') return EntryPlace::Outside;
    if (FindCharacterOf(subfolder, ":") != std::string::npos) return EntryPlace::Outside;
    std::string rest = subfolder;
    while (!rest.empty()) {
        const size_t separator = FindCharacterOf(rest, "\\/");
        const std::string component = rest.substr(0, separator);
        rest = separator == std::string::npos ? std::string() : rest.substr(separator + 1);
        if (component.empty() || component == ".") continue;
        // "..", and any name of dots and blanks alone, is no folder of the product.
        if (AsWindowsOpens(component).empty()) return EntryPlace::Outside;
        if (atTop && IsMendorsName(component)) return EntryPlace::MendorsOwn;
        atTop = false;
    }
    return EntryPlace::Inside;
}

// The part of a file field after its last folder, as the installation names the file it copies.
std::string LastName(const std::string& path) {
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (IsShiftJisLeadByte(c) && i + 1 < path.size()) {
            ++i;
        } else if (c == '\\' || c == '/' || (c == ':' && i == 1)) {
            start = i + 1;
        }
    }
    return path.substr(start);
}

}  // namespace

EntryPlace SubfolderPlace(const std::string& subfolder) {
    bool atTop = true;
    return WalkSubfolder(subfolder, atTop);
}

EntryPlace FilePlace(const std::string& subfolder, const std::string& name) {
    bool atTop = true;
    const EntryPlace place = WalkSubfolder(subfolder, atTop);
    if (place != EntryPlace::Inside) return place;
    if (AsWindowsOpens(name).empty() || FindCharacterOf(name, "\\/:") != std::string::npos)
        return EntryPlace::Outside;
    return atTop && IsMendorsName(name) ? EntryPlace::MendorsOwn : EntryPlace::Inside;
}

EntryPlace EntryPlaceOf(const InstallEntry& entry) {
    if (entry.nKind == kKindArchive) return SubfolderPlace(entry.strSubfolder.str());
    return FilePlace(entry.strSubfolder.str(), LastName(entry.strFile.str()));
}
