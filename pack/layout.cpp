/*
 * Parses a layout file into a Layout: fixed info.txt line slots in lines, install entries,
 * compression method, header level, sequence number, and the program and picture paths. Each line
 * is trimmed, comments are skipped, it is converted from UTF-8 to code page 932, and then it is
 * read either as an entry (newdisk, archive, start, file) or as "key = value". Errors are
 * collected and the line is skipped, so one pass reports every bad line. Source, program and
 * picture paths are resolved against the layout file's folder. The result is true only when errors
 * is empty; this includes errors already in it before the call.
 */
#include "pack/layout.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "framework/cstring.h"
#include "pack/disk_set.h"
#include "pack/local_text.h"
#include "pack/name_rules.h"
#include "update/update_record.h"

namespace fs = std::filesystem;

namespace pack {
namespace {

std::string Trim(const std::string& s) {
    // CR is trimmed too, so CR LF lines read with getline lose their CR.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Words separated by blanks; double quotes keep blanks inside one word.
std::vector<std::string> Words(const std::string& s) {
    // Quote marks are dropped, and a pair of quotes makes a word even when it is empty. For
    // example, archive a "my file.lzh" gives archive, a and my file.lzh. An unclosed quote keeps
    // the rest of the line in one word.
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : s) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

std::string WithBackslash(const std::string& folder) {
    // An empty subfolder stays empty, and "sub" becomes "sub\". The check reads characters, so a
    // trailing double-byte character whose second byte is 0x5C still gets a backslash added.
    return folder.empty() || EndsWithBackslash(folder) ? folder : folder + "\\";
}

// Line indexes (0-based) of the single-valued keys.
const std::map<std::string, int> kSingleLines = {
    {"title", 0},     {"folder", 15},    {"reserved", 16},    {"master_adjust", 17},
    {"settings", 18}, {"digitizer", 19}, {"notice_text", 24}, {"folder_text", 25},
};
// Picture key i fills pictures[i] and info.txt slot 20 + i, that is slots 20 to 23.
const char* const kPictureKeys[4] = {"view_picture", "notice_picture", "folder_picture",
                                     "confirm_picture"};

}  // namespace

bool ReadLayout(const std::string& path, Layout& layout, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(Shown(path) + ": 開けません。");
        return false;
    }
    const fs::path base = PathOf(path).parent_path();
    // Tries to turn the UTF-8 path into the local form through code page 932; if that fails, the
    // UTF-8 path is used as it is.
    auto local = [&](const std::string& utf8) {
        std::string cp932, l;
        if (Utf8ToCp932(utf8, cp932) && Cp932ToLocal(cp932, l)) return LocalOf(base / PathOf(l));
        return LocalOf(base / PathOf(utf8));
    };
    // Slots 1–14 hold uninstall keys and slots 26–40 hold keywords; both default to "NULL". Slots
    // 0, 15 and 20–25 are left as the Layout already had them.
    for (int i = 1; i < 15; ++i) layout.lines[i] = "NULL";
    for (int i = 26; i < 41; ++i) layout.lines[i] = "NULL";
    layout.lines[16] = "0";
    layout.lines[17] = "0";
    layout.lines[18] = "NULL";
    layout.lines[19] = "0";
    // Next free uninstall and keyword slots. The caps at 15 and 41 allow 14 and 15 values.
    int uninstall = 1, keyword = 26;
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string where = "layout " + std::to_string(lineNumber) + "行目: ";
        // Notepad starts a UTF-8 file with a byte-order mark.
        if (lineNumber == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
        std::string text = Trim(raw);
        if (text.empty() || text[0] == '#') continue;
        std::string line;
        if (!Utf8ToCp932(text, line)) {
            errors.push_back(where + "シフトJIS で表せない文字 (か UTF-8 でない文字) があります。");
            continue;
        }
        std::vector<std::string> words = Words(line);
        // words cannot be empty here: the trimmed text starts with a byte that is not a blank, and
        // it either starts a word or is a quote.
        const std::string& first = words[0];
        // "newdisk" followed by more words is not an entry; it falls through and is reported as
        // not being "key = value".
        if (first == "newdisk" && words.size() == 1) {
            layout.entries.push_back({EntryKind::NewDisk, "", "", "", lineNumber});
            continue;
        }
        if (first == "archive" || first == "start" || first == "file") {
            LayoutEntry entry;
            entry.line = lineNumber;
            // "file source [subfolder]" needs 2 words, while "archive name source [subfolder]" and
            // "start edition source [subfolder]" need 3. One more word is allowed, for the
            // subfolder.
            size_t needed = first == "file" ? 2 : 3;
            if (words.size() < needed || words.size() > needed + 1) {
                errors.push_back(where + first + " の項目の数が違います。");
                continue;
            }
            entry.kind = first == "archive" ? EntryKind::Archive
                         : first == "start" ? EntryKind::Start
                                            : EntryKind::File;
            entry.name = first == "file" ? std::string() : words[1];
            std::string source = words[needed - 1];
            std::string utf8Source;
            // The source word is converted back to the local form to open it, but the code page
            // 932 form is kept for the name check below.
            Cp932ToLocal(source, utf8Source);
            entry.source = LocalOf(base / PathOf(utf8Source));
            if (words.size() > needed) entry.subfolder = WithBackslash(words[needed]);
            if (entry.kind == EntryKind::Start) {
                // Mendor appends the edition in decimal without leading zeros: START3, START99.
                if (entry.name.empty() || entry.name.size() > 2 ||
                    entry.name.find_first_not_of("0123456789") != std::string::npos) {
                    errors.push_back(where + "エディション「" + entry.name +
                                     "」が 0 から 99 の数字ではありません。");
                    continue;
                }
                // stoi removes a leading zero, so "03" is stored as "3".
                entry.name = std::to_string(std::stoi(entry.name));
            }
            if (FindCharacterOf(entry.name, ",\\/:") != std::string::npos ||
                FindCharacterOf(entry.subfolder, ",") != std::string::npos) {
                errors.push_back(where +
                                 "名前かサブフォルダに使えない文字 (, \\ / :) があります。");
                continue;
            }
            // Checks the name the entry will have on disk: a file's own name, or name plus ".lzh".
            const std::string refusal =
                NameRefusal(entry.kind == EntryKind::File ? LastPathComponent(source)
                                                          : entry.name + ".lzh");
            std::string subfolderRefusal = SubfolderRefusal(entry.subfolder);
            // The place check runs only when the subfolder itself is acceptable. For archives and
            // starts it gets an empty written name.
            if (subfolderRefusal.empty())
                subfolderRefusal = PlaceRefusal(
                    entry.subfolder, entry.kind == EntryKind::File ? LastPathComponent(source) : "");
            if (!refusal.empty() || !subfolderRefusal.empty()) {
                // Only one refusal is reported per line, and the name refusal comes first.
                errors.push_back(where + (refusal.empty() ? subfolderRefusal : refusal));
                continue;
            }
            layout.entries.push_back(entry);
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            errors.push_back(where + "「名前 = 値」でも項目でもありません。");
            continue;
        }
        std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        if (key == "notice_text" || key == "folder_text") {
            // A message line break is a tab and one more character (another tab).
            std::string converted;
            // A lead byte and its partner are copied together, so a second byte of 0x5C followed
            // by 'n' is not taken as a line break. "a\nb" becomes "a", two tabs, "b".
            for (size_t i = 0; i < value.size(); ++i) {
                if (IsShiftJisLeadByte(static_cast<unsigned char>(value[i])) &&
                    i + 1 < value.size()) {
                    converted += value.substr(i++, 2);  // its second byte may be a backslash
                } else if (value.compare(i, 2, "\\n") == 0) {
                    converted += "\t\t";
                    ++i;
                } else {
                    converted += value[i];
                }
            }
            value = converted;
        }
        auto single = kSingleLines.find(key);
        if (single != kSingleLines.end()) {
            // If a single-valued key appears again, its later value overwrites the earlier one.
            layout.lines[single->second] = value;
        } else if (key == "uninstall") {
            if (uninstall == 15) {
                errors.push_back(where + "uninstall は 14 個までです (1 行目が最初のキーです)。");
                continue;
            }
            layout.lines[uninstall++] = value;
        } else if (key == "keyword") {
            if (keyword == 41) {
                errors.push_back(where + "keyword は 15 個までです。");
                continue;
            }
            layout.lines[keyword++] = value;
        } else if (key == "method") {
            if (!lzh::ParseWriteMethod(value, layout.method))
                errors.push_back(where + "method は lh5, lh6, lh7 のどれかです。");
        } else if (key == "level") {
            if (value.size() != 1 || value[0] < '0' || value[0] > '2') {
                errors.push_back(where + "level は 0, 1, 2 のどれかです。");
            } else {
                layout.level = value[0] - '0';
            }
        } else if (key == "sequence") {
            // Written into the set's manifest: a number the author raises with each release.
            uint64_t number = 0;
            // Up to 20 digits with no leading zero, except "0" itself.
            bool ok = !value.empty() && value.size() <= 20 && (value == "0" || value[0] != '0');
            for (char c : value) {
                if (!ok) break;
                const uint64_t digit = static_cast<uint64_t>(c - '0');
                // This checks before multiplying, so number × 10 + digit never goes past
                // UINT64_MAX. With number 1844674407370955161, digit 5 passes and digit 6 fails.
                ok = c >= '0' && c <= '9' && number <= (UINT64_MAX - digit) / 10;
                number = number * 10 + digit;
            }
            if (!ok) {
                errors.push_back(where + "sequence は 0 から 18446744073709551615 までの数です。");
            } else {
                layout.hasSequence = true;
                layout.sequence = number;
            }
        } else if (key == "program") {
            // The path is taken from the UTF-8 text, not the code page 932 line, because the local
            // lambda expects UTF-8.
            layout.program = local(Trim(text.substr(text.find('=') + 1)));
        } else {
            bool picture = false;
            for (int i = 0; i < 4; ++i) {
                if (key != kPictureKeys[i]) continue;
                picture = true;
                std::string utf8 = Trim(text.substr(text.find('=') + 1));
                layout.pictures[i] = local(utf8);
                // The name on the disk: the file's own name, without its folder.
                layout.lines[20 + i] = LastPathComponent(value);
                const std::string refusal = NameRefusal(layout.lines[20 + i]);
                if (!refusal.empty()) errors.push_back(where + refusal);
            }
            if (!picture) errors.push_back(where + "「" + key + "」は使えない名前です。");
        }
    }
    // An empty title slot is an error even when the other lines parsed.
    if (layout.lines[0].empty())
        errors.push_back("layout: title (info.txt の 1 行目) がありません。");
    if (layout.entries.empty())
        errors.push_back("layout: 項目 (archive, start, file) がありません。");
    // Mendor refuses an update of more entries as a whole; the start archives share one.
    int installEntries = 0;
    bool start = false;
    for (const LayoutEntry& e : layout.entries) {
        if (e.kind == EntryKind::Archive || e.kind == EntryKind::File) ++installEntries;
        start = start || e.kind == EntryKind::Start;
    }
    if (start) ++installEntries;
    if (installEntries > kMaxInstallEntries)
        errors.push_back("layout: インストール項目が " + std::to_string(installEntries) +
                         " 件あります。Mendor が受け付けるのは " +
                         std::to_string(kMaxInstallEntries) + " 件までです。");
    return errors.empty();
}

}  // namespace pack
