#include "update/update_description.h"

#include <cstdlib>

#include "framework/text_lines.h"

namespace {

constexpr int kPositionalLines = 41;
constexpr int kMaxTabConversions = 100;

// Member filled by each of the 41 positional lines, in file order.
CString* PositionalMember(UpdateRecord& r, int lineIndex) {
    if (lineIndex < 15) return &r.m_strUninstallKey[lineIndex];
    if (lineIndex >= 26) return &r.m_strSystemKeyword[lineIndex - 26];
    CString* fixed[] = {&r.m_strDestFolder,    &r.m_strReserved,       &r.m_strMasterAdjust,
                        &r.m_strSettingsFile,  &r.m_strDigitizer,      &r.m_strViewPicture,
                        &r.m_strNoticePicture, &r.m_strFolderPicture,  &r.m_strConfirmPicture,
                        &r.m_strNoticeText,    &r.m_strFolderText};
    return fixed[lineIndex - 15];
}

}  // namespace

bool ParseInstallEntry(const std::string& line, InstallEntry& entry) {
    // Each field runs to the next comma and must not be empty; the fourth is optional.
    std::string fields[4];
    int count = 0;
    size_t pos = 0;
    while (count < 4) {
        size_t comma = line.find(',', pos);
        size_t end = comma == std::string::npos ? line.size() : comma;
        if (end == pos) break;
        fields[count++] = line.substr(pos, end - pos);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    if (count < 3) return false;
    entry.nDisk = std::atoi(fields[0].c_str());
    entry.nKind = std::atoi(fields[1].c_str());
    entry.strFile = CString(fields[2]);
    entry.strFile.MakeUpper();
    entry.strSubfolder = CString(fields[3]);
    return true;
}

void ConvertTabs(CString& text) {
    std::string s = text.str();
    for (int i = 0; i < kMaxTabConversions; ++i) {
        size_t tab = s.find('\t');
        if (tab == std::string::npos) break;
        s[tab] = '\r';
        if (tab + 1 < s.size()) {
            s[tab + 1] = '\n';
        } else {
            s += '\n';
        }
    }
    text = CString(std::move(s));
}

void ParseUpdateDescription(const NextLine& nextLine, UpdateRecord& record) {
    std::string line;
    for (int i = 0; i < kPositionalLines && nextLine(line); ++i) {
        *PositionalMember(record, i) = CString(line);
    }
    InstallEntry entry;
    while (nextLine(line)) {
        if (!ParseInstallEntry(line, entry)) continue;
        if (record.EntryCount() == kMaxInstallEntries) {
            record.m_bTooManyEntries = true;
            break;
        }
        record.m_entries.push_back(entry);
    }
    ConvertTabs(record.m_strNoticeText);
    ConvertTabs(record.m_strFolderText);
}

UpdateRecord ParseUpdateDescriptionBytes(const std::string& bytes) {
    std::vector<std::string> lines = SplitTextLines(bytes);
    size_t next = 0;
    UpdateRecord record;
    ParseUpdateDescription(
        [&](std::string& line) {
            if (next == lines.size()) return false;
            line = lines[next++];
            return true;
        },
        record);
    return record;
}
