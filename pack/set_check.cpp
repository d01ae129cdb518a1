/*
 * Checks a set of update disks before it ships and returns every problem found as a list of errors
 * and warnings, each tied to a disk, a file or an info.txt line. CheckUpdateSet drives it: disk 1
 * must hold Mendor.exe and info.txt, every disk is checked against the capacity, and info.txt is
 * parsed the way the loader reads it. The parsed record and numbered entries then feed the
 * picture, entry-file, start-archive and disk-order checks. Every check appends to one shared
 * Findings object, and its list is moved out once at the end.
 */
#include "pack/set_check.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/system_location.h"
#include "framework/text_lines.h"
#include "lzh/command/extract.h"
#include "lzh/command/messages.h"
#include "lzh/core/archive_reader.h"
#include "lzh/core/names.h"
#include "pack/info_checks.h"
#include "pack/set_manifest_disks.h"
#include "picture/bitmap_block.h"
#include "update/update_description.h"

namespace pack {
namespace {

constexpr int kPositionalLines = 41;
constexpr int kFirstPictureLine = 21;
constexpr int kNoticeTextLine = 25;
constexpr char kInfoFile[] = "info.txt";
constexpr char kProgramFile[] = "Mendor.exe";

std::string Number(uint64_t n) { return std::to_string(n); }
// For example, LineOf(3) gives "info.txt 3行目"; line numbers are 1-based.
std::string LineOf(int line) { return std::string(kInfoFile) + " " + Number(line) + "行目"; }

// List gives helpers declared elsewhere direct access to the vector so they can push findings;
// Take moves the list out, so it is called once, last.
class Findings {
  public:
    void Error(const std::string& where, const std::string& text) {
        m_list.push_back({Severity::Error, where, text});
    }
    void Warning(const std::string& where, const std::string& text) {
        m_list.push_back({Severity::Warning, where, text});
    }
    std::vector<Finding>& List() { return m_list; }
    std::vector<Finding> Take() { return std::move(m_list); }

  private:
    std::vector<Finding> m_list;
};

// An unopenable file yields an empty string rather than an error, so callers see it as empty
// content.
std::string ReadBytes(const std::string& localPath) {
    std::ifstream in(localPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An empty field counts as not numeric, so an empty disk or kind field is reported.
bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The name after the last folder and before the extension.
std::string BaseName(const std::string& file) {
    // For example, "sub\START.lzh" gives "START" and "a.b.c" gives "a.b"; a name without a dot is
    // returned whole.
    std::string name = lzh::LastComponent(lzh::NormalizeSeparators(file));
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The 1-based info.txt line the entry came from, used to place later findings.
struct NumberedEntry {
    InstallEntry entry;
    int line;
};

// info.txt's lines and entries as the loader reads them, with every problem it would hide.
std::vector<NumberedEntry> CheckDescription(const std::string& bytes, UpdateRecord& record,
                                            Findings& out) {
    std::vector<std::string> lines = SplitTextLines(bytes);
    // The record comes from the same bytes through the loader's own parser, so later checks see
    // what the loader would see.
    record = ParseUpdateDescriptionBytes(bytes);
    CheckInfoEncoding(bytes, out.List());
    CheckKeywordLines(lines, out.List());
    // Too few lines is reported, but checking goes on with whatever lines exist.
    if (lines.size() < static_cast<size_t>(kPositionalLines)) {
        out.Error(kInfoFile, "行が " + Number(lines.size()) + " 行しかありません。先頭の " +
                                 Number(kPositionalLines) +
                                 " 行 (製品、フォルダ、画像、文章、システム名) がすべて要ります。");
    }
    if (lines.empty() || lines[0].empty())
        out.Error(LineOf(1), "1行目 (ウィンドウのタイトル) が空です。");
    for (int i = 0; i < 2; ++i) {
        int line = kNoticeTextLine + i;
        if (static_cast<size_t>(line) > lines.size()) break;
        CString text(lines[line - 1]);
        ConvertTabs(text);
        // A tab still left after ConvertTabs is reported as going past its limit of pairs.
        if (text.Find('\t') >= 0)
            out.Error(LineOf(line),
                      "タブが 100 組を超えています。101 組目からは改行にならず、"
                      "そのまま表示されます。");
    }
    std::vector<NumberedEntry> entries;
    bool reportedTooMany = false;
    for (size_t i = kPositionalLines; i < lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        const std::string& text = lines[i];
        InstallEntry entry;
        const EntryLine parsed = ParseInstallEntry(text, entry);
        if (parsed == EntryLine::NoEntry) {
            // Lines that are blank or only spaces and tabs get a warning; any other unparsable
            // line is an error.
            if (text.find_first_not_of(" \t") == std::string::npos) {
                out.Warning(LineOf(line), "空行は読み飛ばされます。");
            } else {
                out.Error(
                    LineOf(line),
                    "インストール項目ではありません (「ディスク,種類,ファイル名[,サブフォルダ]」"
                    "の形で、各項目は空にできません)。この行は無視されます。");
            }
            continue;
        }
        if (parsed == EntryLine::BadNumber) {
            out.Error(LineOf(line),
                      "ディスク番号か種類が 0 から " + Number(kMaxEntryNumber) +
                          " の数ではありません。Mendor はこの更新全体を受け付けません。");
            continue;
        }
        // Once kMaxInstallEntries entries are kept, every later entry line is skipped unchecked,
        // and only the first one is reported.
        if (entries.size() == static_cast<size_t>(kMaxInstallEntries)) {
            if (!reportedTooMany)
                out.Error(LineOf(line),
                          "インストール項目が 100 件を超えています。"
                          "Mendor はこの更新全体を受け付けません。");
            reportedTooMany = true;
            continue;
        }
        // The fields as written: disk and kind are numbers, and nothing follows the fourth.
        std::vector<std::string> fields;
        // Splits on every comma: "1,1,FOO,SUB\" gives four fields, and the last substr with npos
        // takes the rest of the line.
        size_t pos = 0;
        for (;;) {
            size_t comma = text.find(',', pos);
            fields.push_back(text.substr(pos, comma == std::string::npos ? comma : comma - pos));
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
        // AllDigits catches text the parser may still have read as a number, such as a sign or
        // spaces around the digits.
        if (!AllDigits(fields[0]) || entry.nDisk < 1)
            out.Error(LineOf(line),
                      "ディスク番号「" + fields[0] + "」が 1 以上の数字ではありません。");
        if (!AllDigits(fields[1])) {
            out.Error(LineOf(line), "種類「" + fields[1] + "」が数字ではありません。");
        } else if (entry.nKind != kKindArchive && entry.nKind != 2) {
            out.Warning(LineOf(line), "種類 " + fields[1] +
                                          " は 1 (書庫) でも 2 (ファイル) でもありません。"
                                          "ファイルとしてコピーされます。");
        }
        // fields[4] holds only the text up to the next comma, if there is one.
        if (fields.size() > 4)
            out.Error(LineOf(line), "4 つ目の項目のあとに「," + fields[4] +
                                        "」があります。この部分は読まれません。");
        CheckEntryNames(line, entry, out.List());
        // Entries are kept even when they produced errors, so the file and order checks still see
        // them.
        entries.push_back({entry, line});
    }
    return entries;
}

// Looks up each entry's file on the disk its number names; entries with a disk below 1 were
// already reported and are skipped.
void CheckEntryFiles(const std::vector<NumberedEntry>& entries, const DiskSet& set, Findings& out) {
    const std::vector<Disk>& disks = set.disks();
    for (const NumberedEntry& e : entries) {
        const InstallEntry& entry = e.entry;
        const bool archive = entry.nKind == kKindArchive;
        if (entry.nDisk < 1) continue;
        if (entry.nDisk > static_cast<int>(disks.size())) {
            out.Error(LineOf(e.line), "ディスク " + Number(entry.nDisk) + " がありません (" +
                                          Number(disks.size()) + " 枚のセットです)。");
            continue;
        }
        // A subfolder for a file entry is joined directly to the file name, so without a trailing
        // backslash the message shows the path the file actually gets.
        if (!archive && !entry.strSubfolder.IsEmpty() &&
            !EndsWithBackslash(entry.strSubfolder.str()))
            out.Error(LineOf(e.line),
                      "サブフォルダ「" + entry.strSubfolder.str() +
                          "」の末尾に「\\」がありません。ファイルは「<インストール先>" +
                          entry.strSubfolder.str() + entry.strFile.str() + "」になります。");
        // START archives are checked per edition in CheckStartArchives instead.
        if (archive && BaseName(entry.strFile.str()) == "START") continue;  // checked by edition
        // Archive entries are written without the extension: "DATA" is looked for as "DATA.lzh".
        const std::string file = entry.strFile.str() + (archive ? ".lzh" : "");
        const Disk& disk = disks[static_cast<size_t>(entry.nDisk - 1)];
        const DiskFile* found = disk.Find(file);
        // A folder with the wanted name counts as missing.
        if (!found || found->folder) {
            std::string elsewhere;
            // Names every disk where Find returns something for this name, as a hint toward the
            // right disk number.
            for (size_t d = 0; d < disks.size(); ++d)
                if (disks[d].Find(file)) elsewhere += " " + disks[d].label;
            out.Error(LineOf(e.line), disk.label + " に " + file + " がありません。" +
                                          (elsewhere.empty() ? "" : "(あるのは" + elsewhere + ")"));
            continue;
        }
        if (archive) {
            std::string problem = TestArchive(found->localPath, disk.label + "\\" + found->name);
            if (!problem.empty()) out.Error(disk.label + "\\" + found->name, problem);
            CheckMemberPlaces(e.line, entry, found->localPath, out.List());
        }
    }
}

// Disk 1 first; a disk once left is never asked for again (entries on disk 1 are read from
// whatever disk is in the drive, without a prompt).
void CheckDiskOrder(const std::vector<NumberedEntry>& entries, Findings& out) {
    // Traced: disks 1,2,3,2 leave disk 1, then disk 2, for disk 3; the final 2 is already in left,
    // so it is an error. A disk-1 entry after current has moved on is reported and leaves current
    // unchanged.
    int current = 1;
    std::set<int> left;
    for (const NumberedEntry& e : entries) {
        int disk = e.entry.nDisk;
        if (disk < 1) continue;
        if (disk == 1 && current != 1) {
            out.Error(LineOf(e.line), "ディスク " + Number(current) +
                                          " のあとにディスク 1 の項目があります。ディスク 1 は"
                                          "求められないため、入っているディスクから読まれます。");
            continue;
        }
        // Several entries in a row on the current disk are fine.
        if (disk == current) continue;
        if (left.count(disk))
            out.Error(LineOf(e.line), "ディスク " + Number(disk) + " がディスク " +
                                          Number(current) +
                                          " のあとでもう一度求められます。項目をディスク順に"
                                          "並べてください。");
        left.insert(current);
        current = disk;
    }
}

// The editions the installed product can be identified as: keyword numbers that some title
// matches first, and the maker values when the settings file is piroset1.ini.
void CheckStartArchives(const UpdateRecord& record, const std::vector<NumberedEntry>& entries,
                        const DiskSet& set, Findings& out) {
    // The name is upper-cased before the comparisons, so its case does not matter.
    std::string settings = UpperCp932(record.m_strSettingsFile.str());
    const bool maker = settings == "PIROSET1.INI";
    // In this case the maker archives are looked for but missing ones are only warnings, because
    // need.second is maker, which is false here.
    const bool makerPossible = settings == kSettingsFileTryKnown;
    std::vector<int> editions;
    if (!maker) {
        for (int i = 0; i < kSystemKeywordCount; ++i) {
            const CString& keyword = record.m_strSystemKeyword[i];
            // "NULL" marks an unused keyword line.
            if (keyword == "NULL") continue;
            // A keyword is shadowed when an earlier non-NULL keyword is a substring of it: with
            // "ABC" before "ABCD", a title matching "ABCD" already matches edition 1, so edition 2
            // is never listed.
            bool shadowed = false;
            for (int k = 0; k < i; ++k)
                if (record.m_strSystemKeyword[k] != "NULL" &&
                    keyword.Find(record.m_strSystemKeyword[k]) >= 0)
                    shadowed = true;
            if (!shadowed) editions.push_back(i + 1);
            // An empty keyword is still listed if not shadowed, but no later keyword is
            // considered.
            if (keyword.IsEmpty()) break;  // an empty keyword matches every title
        }
    }
    for (const NumberedEntry& e : entries) {
        const InstallEntry& entry = e.entry;
        if (entry.nKind != kKindArchive || BaseName(entry.strFile.str()) != "START") continue;
        if (entry.nDisk < 1 || entry.nDisk > static_cast<int>(set.disks().size())) continue;
        const Disk& disk = set.disks()[static_cast<size_t>(entry.nDisk - 1)];
        // This is reported once for each START entry when no edition can be identified.
        if (editions.empty() && !maker && !makerPossible)
            out.Error(LineOf(e.line),
                      "開始書庫がありますが、システム名 (27-41行目) がすべて NULL "
                      "です。Mendor は「システム名称が取得できませんでした。」で止まります。");
        // Missing keyword editions are always errors; the two maker editions are errors only when
        // the settings file is PIROSET1.INI.
        std::vector<std::pair<int, bool>> needed;  // edition, missing is an error
        for (int n : editions) needed.push_back({n, true});
        if (maker || makerPossible) {
            needed.push_back({kSystemIndexPirosetMaker1, maker});
            needed.push_back({kSystemIndexPirosetOther, maker});
        }
        for (const auto& need : needed) {
            // For example, entry "START" and edition 3 give "START3.lzh" on the entry's disk.
            std::string file = entry.strFile.str() + Number(need.first) + ".lzh";
            const DiskFile* found = disk.Find(file);
            if (!found) {
                // An index outside the keyword range is one of the two maker values; index 0 is
                // shown as MAKER=1.
                std::string why =
                    need.first >= 1 && need.first <= kSystemKeywordCount
                        ? "システム名 " + Number(need.first) + "「" +
                              record.m_strSystemKeyword[need.first - 1].str() + "」の製品用"
                        : "piroset1.ini (MAKER " + std::string(need.first == 0 ? "=1" : "≠1") +
                              ") の製品用";
                std::string text = disk.label + " に " + file + " (" + why + ") がありません。";
                if (need.second) {
                    out.Error(LineOf(e.line), text);
                } else {
                    out.Warning(LineOf(e.line), text +
                                                    "19行目が NULL なので、piroset1.ini の製品では"
                                                    "必要になります。");
                }
                continue;
            }
            std::string problem = TestArchive(found->localPath, disk.label + "\\" + found->name);
            if (!problem.empty()) out.Error(disk.label + "\\" + found->name, problem);
            CheckMemberPlaces(e.line, entry, found->localPath, out.List());
        }
    }
}

// True only when ReadBitmapFile returns 1; a file that cannot be read is passed as empty bytes and
// fails.
bool PictureLoads(const std::string& localPath) {
    std::string bytes = ReadBytes(localPath);
    picture::MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    picture::BitmapBlock block;
    picture::BitmapFigures figures;
    return picture::ReadBitmapFile(source, block, figures) == 1;
}

// The view and the dialogs paint their pictures from the drive, whichever disk is in it.
void CheckPictures(const UpdateRecord& record, const DiskSet& set, Findings& out) {
    const CString* pictures[] = {&record.m_strViewPicture, &record.m_strNoticePicture,
                                 &record.m_strFolderPicture, &record.m_strConfirmPicture};
    for (int i = 0; i < 4; ++i) {
        const int line = kFirstPictureLine + i;
        const std::string name = pictures[i]->str();
        if (name.empty()) {
            out.Warning(LineOf(line), "画像の名前が空です。画像なしで表示されます。");
            continue;
        }
        // Every picture is looked for on every disk: a problem on disk 1 is an error, and on later
        // disks a warning that the picture is not shown while that disk is in.
        for (size_t d = 0; d < set.disks().size(); ++d) {
            const Disk& disk = set.disks()[d];
            const DiskFile* found = disk.Find(name);
            std::string problem;
            if (!found) {
                problem = disk.label + " に " + name + " がありません。";
            } else if (!PictureLoads(found->localPath)) {
                problem = disk.label + "\\" + found->name +
                          " は Mendor が表示できるビットマップではありません。";
            }
            if (problem.empty()) continue;
            if (d == 0) {
                out.Error(LineOf(line), problem);
            } else {
                out.Warning(LineOf(line), problem + "このディスクが入っている間は表示されません。");
            }
        }
    }
}

void CheckCapacity(const DiskSet& set, uint64_t capacity, Findings& out) {
    for (const Disk& disk : set.disks()) {
        // usedBytes is counted in whole clusters, so it can exceed the plain sum of file sizes.
        if (disk.usedBytes > capacity)
            out.Error(disk.label, "ファイルが " + Number(disk.usedBytes) +
                                      " バイト (クラスタ単位) "
                                      "あり、容量 " +
                                      Number(capacity) + " バイトを超えています。");
    }
}

}  // namespace

// Returns an empty string when the archive is fine, otherwise a message for the first problem.
// Every file member is decoded into a NullSink to prove its data, directories are skipped, and at
// least one file member is required.
std::string TestArchive(const std::string& localPath, const std::string& display) {
    std::string message;
    std::unique_ptr<lzh_command::InputFile> input = lzh_command::OpenArchive(localPath, message);
    if (!input) return display + ": 書庫を開けません。";
    lzh::ArchiveReader reader(*input);
    lzh::MemberHeader header;
    int files = 0;
    for (;;) {
        lzh::Status s = reader.Next(header);
        if (s == lzh::Status::End) break;
        // The name is copied before the status check because the message for an unknown method
        // uses it.
        const std::string member = header.path;
        if (s != lzh::Status::Ok)
            return lzh_command::ArchiveMessage(
                s, display, s == lzh::Status::UnknownMethod ? member : "", header.method);
        if (header.IsDirectory()) continue;
        // When only a Unicode path is stored, its last component is the name that is checked.
        lzh::NameProblem problem =
            header.path.empty() && !header.unicodePath.empty()
                ? lzh::CheckPlainFileName(lzh::LastComponent(header.unicodePath))
                : lzh::CheckPlainFileName(lzh::LastComponent(header.path));
        if (problem != lzh::NameProblem::Ok)
            return lzh_command::UnsafeNameMessage(problem, display, member);
        lzh::NullSink sink;
        s = reader.Decode(sink);
        if (s != lzh::Status::Ok)
            return lzh_command::ArchiveMessage(s, display, member, header.method);
        ++files;
    }
    if (files == 0) return display + ": ファイルが 1 つも入っていません。";
    return std::string();
}

std::vector<Finding> CheckUpdateSet(const DiskSet& set, const CheckOptions& options) {
    Findings out;
    const std::vector<Disk>& disks = set.disks();
    if (disks.empty()) {
        out.Error("", "ディスクが指定されていません。");
        return out.Take();
    }
    const Disk& first = disks[0];
    if (!first.Find(kProgramFile)) {
        std::string text = first.label + " に Mendor.exe がありません。";
        // With programLater, a missing Mendor.exe is only a warning to copy it before shipping.
        if (options.programLater) {
            out.Warning(first.label, text + "出荷前にコピーしてください。");
        } else {
            out.Error(first.label, text);
        }
    }
    CheckCapacity(set, options.capacity, out);
    CheckRootEntries(set, out.List());
    CheckDiskNames(set, out.List());
    // info.txt is read only from disk 1; without it, none of the description-based checks can run.
    const DiskFile* info = first.Find(kInfoFile);
    if (!info) {
        out.Error(first.label, first.label + " に info.txt がありません。");
        return out.Take();
    }
    UpdateRecord record;
    // CheckDescription fills record and entries, so it must run before the checks that follow.
    std::vector<NumberedEntry> entries = CheckDescription(ReadBytes(info->localPath), record, out);
    CheckPictures(record, set, out);
    CheckEntryFiles(entries, set, out);
    CheckStartArchives(record, entries, set, out);
    CheckDiskOrder(entries, out);
    CheckSetManifests(set, out.List());
    return out.Take();
}

}  // namespace pack
