/*
 * Checks an update set and appends findings to out without clearing it. CheckInfoEncoding reports
 * at most one problem: either the text is valid UTF-8 with non-ASCII characters, or it names the
 * first byte that does not form a code page 932 character. The other checks look at the fixed
 * keyword lines, an entry's names and its archive members' destinations, and each disk's names and
 * root-folder entry count. Each finding is labelled with "info.txt N行目" or with the disk's label.
 */
#include "pack/info_checks.h"

#include <cstdio>

#include "framework/text_lines.h"
#include "lzh/command/list_files.h"
#include "pack/fat_directory.h"
#include "pack/name_rules.h"
#include "update/update_description.h"

namespace pack {
namespace {

constexpr char kInfoFile[] = "info.txt";
constexpr int kFirstKeywordLine = 27;
constexpr int kPositionalLines = 41;

std::string LineOf(int line) { return std::string(kInfoFile) + " " + std::to_string(line) + "行目"; }

// Byte classes of code page 932. Lead bytes are 0x81–0x9F and 0xE0–0xFC; trail bytes are 0x40–0xFC
// except 0x7F; single bytes are ASCII and 0xA1–0xDF.
bool Cp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool Cp932Trail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
bool Cp932Single(unsigned char c) { return c < 0x80 || (c >= 0xA1 && c <= 0xDF); }

// Length of the UTF-8 sequence at bytes[i] (2 to 4), or 0 when none starts there.
size_t Utf8Sequence(const std::string& bytes, size_t i) {
    // Only checks that the first byte is in a lead range and that each following byte has the form
    // 10xxxxxx. 0xC0, 0xC1 and bytes from 0xF5 up never start a sequence.
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
                                              : c >= 0xF0 && c <= 0xF4 ? 4
                                                                       : 0;
    if (n == 0 || i + n > bytes.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

// The line of the first UTF-8 character beyond ASCII when the whole text is valid UTF-8, else 0.
int Utf8Line(const std::string& bytes) {
    // Pure ASCII returns 0 because first is never set, so ASCII text goes on to the code page 932
    // scan. For "ab\n" followed by one 2-byte sequence, the result is 2.
    int line = 1, first = 0;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            if (c == '\n') ++line;
            ++i;
            continue;
        }
        const size_t n = Utf8Sequence(bytes, i);
        if (n == 0) return 0;
        if (first == 0) first = line;
        i += n;
    }
    return first;
}

std::string Hex(unsigned char c) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", c);
    return text;
}

}  // namespace

void CheckInfoEncoding(const std::string& bytes, std::vector<Finding>& out) {
    // The UTF-8 test runs first, so a file saved as UTF-8 gets one clear message rather than an
    // error about some byte in the middle.
    const int utf8 = Utf8Line(bytes);
    if (utf8 > 0) {
        out.push_back({Severity::Error, LineOf(utf8),
                       "info.txt が UTF-8 で書かれています。Mendor はシフトJIS として読むため、"
                       "文字が化け、項目の名前も変わります。シフトJIS で保存してください。"});
        return;
    }
    int line = 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Lines are counted as bytes are scanned. A '\n' can never be consumed as a trail byte,
        // because trail bytes start at 0x40.
        if (c == '\n') ++line;
        if (Cp932Single(c)) continue;
        // A lead byte in the last position, or one followed by a non-trail byte, is reported as
        // bad.
        if (Cp932Lead(c) && i + 1 < bytes.size() &&
            Cp932Trail(static_cast<unsigned char>(bytes[i + 1]))) {
            ++i;
            continue;
        }
        out.push_back({Severity::Error, LineOf(line),
                       "シフトJIS の文字にならないバイト " + Hex(c) +
                           " があります。info.txt はシフトJIS で保存してください。"});
        return;
    }
}

void CheckKeywordLines(const std::vector<std::string>& lines, std::vector<Finding>& out) {
    for (int line = kFirstKeywordLine; line <= kPositionalLines; ++line) {
        if (static_cast<size_t>(line) > lines.size()) break;
        const std::string& text = lines[static_cast<size_t>(line - 1)];
        InstallEntry entry;
        if (ParseInstallEntry(text, entry) != EntryLine::Entry) continue;
        const size_t first = text.find(','), second = text.find(',', first + 1);
        if (text.find_first_not_of("0123456789") != first ||
            text.find_first_not_of("0123456789", first + 1) != second)
            continue;
        out.push_back(
            {Severity::Error, LineOf(line),
             "「" + text + "」はインストール項目の形ですが、" + std::to_string(line) +
                 "行目はシステム名 " + std::to_string(line - kFirstKeywordLine + 1) +
                 " の行です (インストール項目は " + std::to_string(kPositionalLines + 1) +
                 "行目から)。先頭の " + std::to_string(kPositionalLines) +
                 " 行のどれかが欠けていないか確かめてください。この項目はインストールされません。"});
    }
}

void CheckEntryNames(int line, const InstallEntry& entry, std::vector<Finding>& out) {
    // An archive is checked as name plus ".lzh" and has no single written file for the place
    // check; a file entry checks the last component of its path.
    const std::string file = entry.strFile.str() + (entry.nKind == kKindArchive ? ".lzh" : "");
    const std::string written =
        entry.nKind == kKindArchive ? std::string() : LastPathComponent(entry.strFile.str());
    for (const std::string& refusal :
         {NameRefusal(file), SubfolderRefusal(entry.strSubfolder.str()),
          PlaceRefusal(entry.strSubfolder.str(), written)})
        if (!refusal.empty()) out.push_back({Severity::Error, LineOf(line), refusal});
}

void CheckMemberPlaces(int line, const InstallEntry& entry, const std::string& archivePath,
                       std::vector<Finding>& out) {
    std::vector<lzh_command::ArchiveFile> members;
    std::string message;
    // If listing the archive fails, no member is checked.
    if (!lzh_command::ListArchiveFiles(archivePath, members, message)) return;  // reported
    for (const lzh_command::ArchiveFile& member : members) {
        const std::string refusal = PlaceRefusal(entry.strSubfolder.str(), member.name);
        if (!refusal.empty())
            out.push_back({Severity::Error, LineOf(line), "書庫の " + refusal});
    }
}

void CheckDiskNames(const DiskSet& set, std::vector<Finding>& out) {
    for (const Disk& disk : set.disks())
        for (const DiskFile& f : disk.files)
            if (!f.cp932)
                out.push_back({Severity::Error, disk.label,
                               "「" + f.name +
                                   "」の名前にシフトJIS で表せない文字 (?) があります。"
                                   "info.txt からも Mendor からもこの名前では指せません。"});
}

void CheckRootEntries(const DiskSet& set, std::vector<Finding>& out) {
    for (const Disk& disk : set.disks()) {
        // One entry is added for the volume label. Names needing 223 entries give 224, which fits;
        // 224 give 225, which is an error.
        const int entries = disk.rootEntries + kVolumeLabelEntries;
        if (entries <= kFloppyRootEntries) continue;
        out.push_back({Severity::Error, disk.label,
                       "最上位のファイルの名前にディレクトリエントリが " + std::to_string(entries) +
                           " 個 (長い名前の分とボリュームラベルを含む) 要り、1.44MB "
                           "フロッピーのルートフォルダの上限 " +
                           std::to_string(kFloppyRootEntries) +
                           " 個を超えています。ファイルを減らすか、名前を 8.3 形式にしてください。"});
    }
}

}  // namespace pack
