/*
 * Turns the lines of info.txt into an UpdateRecord. ParseUpdateDescription takes lines from a
 * NextLine callback: the first 41 go to fixed members through PositionalMember, and each later
 * line goes through ParseInstallEntry and EntryPlaceOf to be stored, skipped or marked as the
 * first bad line. The notice and folder texts then get ConvertTabs. ReadUpdateDescription feeds it
 * from a TextLineReader and records a read failure afterwards, and ParseUpdateDescriptionBytes
 * runs the same path over a memory source.
 */
#include "update/update_description.h"


#include "framework/text_lines.h"
#include "update/entry_place.h"

namespace {

constexpr int kPositionalLines = 41;
constexpr int kMaxTabConversions = 100;

// Member filled by each of the 41 positional lines, in file order.
CString* PositionalMember(UpdateRecord& r, int lineIndex) {
    // Indexes 0-14 are the uninstall keys, 26-40 the system keywords and 15-25 the eleven single
    // members; index 20 gives fixed[5], m_strViewPicture. Callers keep lineIndex below 41.
    if (lineIndex < 15) return &r.m_strUninstallKey[lineIndex];
    if (lineIndex >= 26) return &r.m_strSystemKeyword[lineIndex - 26];
    CString* fixed[] = {&r.m_strDestFolder,    &r.m_strReserved,       &r.m_strMasterAdjust,
                        &r.m_strSettingsFile,  &r.m_strDigitizer,      &r.m_strViewPicture,
                        &r.m_strNoticePicture, &r.m_strFolderPicture,  &r.m_strConfirmPicture,
                        &r.m_strNoticeText,    &r.m_strFolderText};
    return fixed[lineIndex - 15];
}

bool ReadEntryNumber(const std::string& field, int& value) {
    const long number = LeadingNumber(field.c_str());
    // A value out of range refuses the line rather than being clamped: "1000" and "-1" both give
    // false.
    if (number < 0 || number > kMaxEntryNumber) return false;
    value = static_cast<int>(number);
    return true;
}

}  // namespace

EntryLine ParseInstallEntry(const std::string& line, InstallEntry& entry) {
    // Each field runs to the next comma and must not be empty; the fourth is optional.
    std::string fields[4];
    int count = 0;
    size_t pos = 0;
    // The loop stops after four fields, so anything past the fourth comma is ignored.
    while (count < 4) {
        size_t comma = line.find(',', pos);
        size_t end = comma == std::string::npos ? line.size() : comma;
        // An empty field ends the split: ",1,DATA" gives no fields and "1,,DATA" one, so both are
        // NoEntry. "1,1,DATA," still has three fields.
        if (end == pos) break;
        fields[count++] = line.substr(pos, end - pos);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    if (count < 3) return EntryLine::NoEntry;
    // nDisk may already be written when nKind fails, so the entry's contents count only for Entry.
    if (!ReadEntryNumber(fields[0], entry.nDisk) || !ReadEntryNumber(fields[1], entry.nKind))
        return EntryLine::BadNumber;
    entry.strFile = CString(fields[2]);
    entry.strFile.MakeUpper();
    entry.strSubfolder = CString(fields[3]);
    return EntryLine::Entry;
}

void ConvertTabs(CString& text) {
    std::string s = text.str();
    // Each pass rewrites the first remaining tab and overwrites the character after it, so "a\txb"
    // becomes "a\r\nb". After 100 passes any later tabs stay as they are.
    for (int i = 0; i < kMaxTabConversions; ++i) {
        size_t tab = s.find('\t');
        if (tab == std::string::npos) break;
        s[tab] = '\r';
        if (tab + 1 < s.size()) {
            s[tab + 1] = '\n';
        } else {
            // A tab at the very end has no following character to overwrite, so LF is appended.
            s += '\n';
        }
    }
    text = CString(std::move(s));
}

void ParseUpdateDescription(const NextLine& nextLine, UpdateRecord& record) {
    std::string line;
    int positional = 0;
    for (; positional < kPositionalLines && nextLine(line); ++positional)
        *PositionalMember(record, positional) = CString(line);
    // Only lines are counted: a 41-line file without a line end after its last line is still
    // whole.
    record.m_bMissingLines = positional < kPositionalLines;
    InstallEntry entry;
    // Every line after the 41st advances lineNumber, blank or not, so m_nBadEntryLine and nLine
    // match the file's own line numbers.
    for (int lineNumber = kPositionalLines + 1; nextLine(line); ++lineNumber) {
        const EntryLine parsed = ParseInstallEntry(line, entry);
        if (parsed == EntryLine::NoEntry) continue;
        // Only the first bad line is recorded. Scanning goes on, and later good entries are still
        // stored.
        if (parsed == EntryLine::BadNumber || EntryPlaceOf(entry) != EntryPlace::Inside) {
            if (record.m_nBadEntryLine == 0) record.m_nBadEntryLine = lineNumber;
            continue;
        }
        entry.nLine = lineNumber;
        // The flag is set only when a 101st good entry arrives, so exactly 100 entries pass. Blank
        // and bad lines never count, and lines after the break are not checked.
        if (record.EntryCount() == kMaxInstallEntries) {
            record.m_bTooManyEntries = true;
            break;
        }
        record.m_entries.push_back(entry);
    }
    ConvertTabs(record.m_strNoticeText);
    ConvertTabs(record.m_strFolderText);
}

void ReadUpdateDescription(TextLineReader& reader, UpdateRecord& record) {
    ParseUpdateDescription([&](std::string& line) { return reader.ReadLine(line); }, record);
    // Failed is read after parsing, because the failure is known only once the reader hits it.
    // What was parsed before the failure stays in the record.
    record.m_bReadFailed = reader.Failed();
}

UpdateRecord ParseUpdateDescriptionBytes(const std::string& bytes) {
    TextLineReader reader(MemoryByteSource(bytes));
    UpdateRecord record;
    ReadUpdateDescription(reader, record);
    return record;
}
