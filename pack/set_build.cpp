/*
 * Builds an update set from a layout. It makes the archives in a staging folder under the output,
 * sizes each item in whole clusters and assigns items to disks. It then writes each disk folder
 * with info.txt, the pictures, Mendor.exe on disk 1, the items and the set manifest, and
 * optionally floppy images. MakeItems produces the Items, AssignDisks fills in their disk numbers,
 * and LayOut reads both. Any failure removes what the build wrote to the output folder.
 * MakeArchiveOf and MakeArchiveFrom also serve the archive command.
 */
#include "pack/set_build.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "lzh/encoder/file_io.h"
#include "manifest/set_manifest.h"
#include "pack/fat_directory.h"
#include "pack/layout.h"
#include "pack/local_text.h"
#include "pack/name_rules.h"
#include "pack/set_manifest_disks.h"
#include "pack/tool_runner.h"

namespace fs = std::filesystem;

namespace pack {
namespace {

// Rounds up to whole clusters, because a file occupies them entirely. With C = kClusterSize, 0
// bytes gives 0, 1 byte gives C, and C + 1 bytes gives 2C.
uint64_t Clusters(uint64_t bytes) {
    return (bytes + kClusterSize - 1) / kClusterSize * kClusterSize;
}

// The file's name as info.txt, the archives and the disks hold it; false when a character of
// it has no code page 932 form (the name is then the one to show, with "?" for those).
bool Cp932Name(const fs::path& p, std::string& name) {
    // Only the last component is converted, since names on the disks and in archives carry no
    // folders.
    const std::string local = LocalOf(p.filename());
    if (LocalToCp932(local, name)) return true;
    name = Shown(local);
    return false;
}

std::string NoCp932Name(const std::string& local, const std::string& shownName) {
    return Shown(local) + ": 名前「" + shownName +
           "」にシフトJIS で表せない文字 (?) があります。Mendor はこの名前のファイルを作れません。"
           "名前を変えてください。";
}

// When code page 932 has no local form, the bytes are used unchanged.
std::string LocalName(const std::string& cp932) {
    std::string local;
    return Cp932ToLocal(cp932, local) ? local : cp932;
}

// When the time lies outside what the header level holds, what the encoder stores instead (the
// nearest end of the range); empty when it fits. Level 0 holds a local DOS time, 1980 to 2107;
// levels 1 and 2 a 32-bit Unix time, which readers of those levels use.
std::string ClampedTimeNote(int64_t time, int level) {
    // For level 0 the year is taken in local time. If localtime fails, the year is set to 1969 or
    // 9999 by the sign of the time, so the note still picks the right end. For levels 1 and 2,
    // 0xFFFFFFFF is the largest unsigned 32-bit value, which is 2106-02-07 06:28:15 UTC. The
    // level-0 upper end stops at second 58 because DOS times count in two-second steps.
    const char* range = nullptr;
    const char* stored = nullptr;
    if (level == 0) {
        std::time_t t = static_cast<std::time_t>(time);
        std::tm local{};
#if defined(_WIN32)
        const bool known = localtime_s(&local, &t) == 0;
#else
        const bool known = localtime_r(&t, &local) != nullptr;
#endif
        const int year = known ? local.tm_year + 1900 : time < 0 ? 1969 : 9999;
        if (year >= 1980 && year <= 2107) return std::string();
        range = "1980-01-01 から 2107-12-31 (現地時刻)";
        stored = year < 1980 ? "1980-01-01 00:00:00" : "2107-12-31 23:59:58";
    } else {
        if (time >= 0 && time <= int64_t{0xFFFFFFFF}) return std::string();
        range = "1970-01-01 から 2106-02-07 (UTC)";
        stored = time < 0 ? "1970-01-01 00:00:00" : "2106-02-07 06:28:15";
    }
    return "更新日時がヘッダーレベル " + std::to_string(level) + " で表せる範囲 (" + range +
           ") の外なので、" + stored + " として書庫に入れます。";
}

// Gives 0 when stat fails. That value is silently in range for levels 1 and 2, but at level 0 it
// falls before 1980 and produces a clamping note.
int64_t ModificationTime(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : 0;
}

// Maps the encoder statuses to messages; any status not listed gets the generic "cannot write the
// archive" text.
const char* WriteProblem(lzh::WriteStatus s) {
    switch (s) {
        case lzh::WriteStatus::ReadError:
            return "読めません。";
        case lzh::WriteStatus::TooLarge:
            return "4 GB 以上のファイルは書庫に入れられません。";
        case lzh::WriteStatus::NameTooLong:
            return "名前がヘッダーレベルに対して長すぎます。";
        case lzh::WriteStatus::EmptyName:
            return "名前が空です。";
        default:
            return "書庫を書けません。";
    }
}

// One thing placed on a disk: an archive (or the start archives together) or a plain file.
struct Item {
    // files and names run in parallel: files[i] is copied onto the disk as names[i].
    std::vector<std::string> files;  // local paths of what goes onto the disk
    std::vector<std::string> names;  // their names on the disk (code page 932)
    // For the start group, this is the sum of all its start archives.
    uint64_t bytes = 0;              // in whole clusters
    // The disk number is put in front only when InfoText writes the entry, since it is not known
    // until AssignDisks runs.
    std::string entryLine;           // info.txt entry without the disk number: ",1,PROG,HELP\"
    bool start = false;
    bool newDisk = false;  // the layout starts a new disk with it
    int layoutLine = 0;
    // Stays 0 until AssignDisks sets it; FilesOnEveryDisk sets it to 99 while measuring.
    int disk = 0;
};

// Plain files are used in place; archives are made in staging with upper-case names. Start
// archives after the first join the first start item, so one "START" entry in info.txt covers
// every edition and sits where the first was listed. A newdisk line only marks the next item.
// Errors are collected across all entries, and the function returns false if there is any.
bool MakeItems(const Layout& layout, const std::string& staging, std::vector<Item>& items,
               std::vector<std::string>& errors, std::vector<std::string>& warnings,
               lzh::EncodeMode mode) {
    int startItem = -1;
    bool newDisk = false;
    for (const LayoutEntry& e : layout.entries) {
        if (e.kind == EntryKind::NewDisk) {
            newDisk = true;
            continue;
        }
        const std::string where = "layout " + std::to_string(e.line) + "行目: ";
        std::string error;
        std::error_code ec;
        if (e.kind == EntryKind::File) {
            if (!fs::is_regular_file(PathOf(e.source), ec)) {
                errors.push_back(where + Shown(e.source) + " がありません。");
                continue;
            }
            Item item;
            item.files.push_back(e.source);
            item.names.emplace_back();
            if (!Cp932Name(PathOf(e.source), item.names[0])) {
                errors.push_back(where + NoCp932Name(e.source, item.names[0]));
                continue;
            }
            // info.txt separates an entry's fields with commas, so a name that contains one would
            // split into two fields.
            if (item.names[0].find(',') != std::string::npos) {
                errors.push_back(where + item.names[0] +
                                 ": 「,」を含む名前は info.txt に書けません。");
                continue;
            }
            item.bytes = Clusters(fs::file_size(PathOf(e.source), ec));
            item.entryLine = ",2," + item.names[0] + (e.subfolder.empty() ? "" : "," + e.subfolder);
            item.layoutLine = e.line;
            item.newDisk = newDisk;
            newDisk = false;
            items.push_back(item);
            continue;
        }
        // "start 1 start1" becomes START1. Upper-casing makes "prog" and "PROG" one name, which
        // the existence test below then catches.
        const std::string name = UpperCp932(e.kind == EntryKind::Start ? "START" + e.name : e.name);
        std::string archive = LocalOf(PathOf(staging) / PathOf(LocalName(name + ".lzh")));
        // The output folder was new or empty, so staging started empty. A file already here can
        // only come from an earlier entry with the same upper-case name.
        if (fs::exists(PathOf(archive), ec)) {
            errors.push_back(where + name + ".lzh が二度あります。");
            continue;
        }
        if (!MakeArchiveFrom(e.source, archive, layout.method, layout.level, error, &warnings,
                             mode)) {
            errors.push_back(where + error);
            continue;
        }
        uint64_t bytes = Clusters(fs::file_size(PathOf(archive), ec));
        if (e.kind == EntryKind::Start && startItem >= 0) {
            Item& group = items[static_cast<size_t>(startItem)];
            group.files.push_back(archive);
            group.names.push_back(name + ".lzh");
            group.bytes += bytes;
            continue;
        }
        Item item;
        item.files.push_back(archive);
        item.names.push_back(name + ".lzh");
        item.bytes = bytes;
        // Every start archive shares the entry name START; the edition's number appears only in
        // the file names.
        item.entryLine = ",1," + (e.kind == EntryKind::Start ? std::string("START") : name) +
                         (e.subfolder.empty() ? "" : "," + e.subfolder);
        item.start = e.kind == EntryKind::Start;
        item.layoutLine = e.line;
        // Remembers the index of the first start item so that later start archives are added to
        // it.
        if (item.start) startItem = static_cast<int>(items.size());
        item.newDisk = newDisk;
        newDisk = false;
        items.push_back(item);
    }
    return errors.empty();
}

// Writes the 41 positional lines, then one line per item in listed order, as
// "disk,kind,name[,subfolder]", for example "1,1,PROG,HELP\". Every line ends in CR LF.
std::string InfoText(const Layout& layout, const std::vector<Item>& items) {
    std::string text;
    for (const std::string& line : layout.lines) text += line + "\r\n";
    for (const Item& item : items) text += std::to_string(item.disk) + item.entryLine + "\r\n";
    return text;
}

// The files every disk carries: info.txt, the pictures, each picture once however many lines
// name it, and the manifest.
struct EveryDisk {
    uint64_t bytes = 0;
    // Begins with the root entries the volume label uses, before counting any file.
    int entries = kVolumeLabelEntries;
};

// The names of the pictures on each disk, each once.
std::vector<int> DistinctPictures(const Layout& layout) {
    std::vector<int> distinct;
    std::set<std::string> pictures;
    for (int i = 0; i < 4; ++i)
        if (!layout.pictures[i].empty() && pictures.insert(UpperCp932(layout.lines[20 + i])).second)
            distinct.push_back(i);
    return distinct;
}

// At most what the manifest of a set of that many disks takes.
uint64_t ManifestBound(const Layout& layout, const std::vector<Item>& items, int disks) {
    // Lists every file name the manifest may hold: the files every disk carries, plus Mendor.exe
    // and the items, which sit on one disk each.
    std::vector<std::string> everyDisk{"info.txt"}, others;
    for (int i : DistinctPictures(layout)) everyDisk.push_back(layout.lines[20 + i]);
    if (!layout.program.empty()) others.push_back("Mendor.exe");
    for (const Item& item : items) others.insert(others.end(), item.names.begin(), item.names.end());
    return ManifestBytesBound(layout.lines[0], everyDisk, others, disks);
}

// Sums the bytes and directory entries of the files each disk carries. The manifest is counted at
// its bound for the assumed number of disks. As a side effect it sets every item's disk number,
// which AssignDisks later overwrites.
EveryDisk FilesOnEveryDisk(const Layout& layout, std::vector<Item>& items, int disks) {
    std::error_code ec;
    EveryDisk every;
    for (int i : DistinctPictures(layout)) {
        every.bytes += Clusters(fs::file_size(PathOf(layout.pictures[i]), ec));
        every.entries += DirectoryEntries(layout.lines[20 + i]);
    }
    every.bytes += Clusters(ManifestBound(layout, items, disks));
    every.entries += DirectoryEntries(manifest::kFileName);
    // info.txt with two-digit disk numbers: never smaller than the one written.
    for (Item& item : items) item.disk = 99;
    // With each disk number at 99, two digits, the measured info.txt is never smaller than the one
    // finally written.
    every.bytes += Clusters(InfoText(layout, items).size());
    every.entries += DirectoryEntries("info.txt");
    return every;
}

// Each name may need more than one root entry, since a name that is not 8.3 also uses entries for
// its long name.
int EntriesOf(const Item& item) {
    int entries = 0;
    for (const std::string& name : item.names) entries += DirectoryEntries(name);
    return entries;
}

// Disks in the order listed: an item goes onto the current disk when its bytes fit and the
// root folder has entries left for its names, else onto a new one. Every disk carries info.txt,
// the pictures and the manifest (counted as for a set of assumedDisks disks); disk 1 also
// Mendor.exe.
int AssignDisks(const Layout& layout, std::vector<Item>& items, uint64_t capacity,
                int assumedDisks, std::vector<std::string>& errors) {
    // Disk 1 starts with Mendor.exe counted in as well; later disks start from the every-disk
    // totals alone. An item that cannot fit on even an empty disk is reported and skipped, and the
    // rest are still placed so that all such errors are found.
    std::error_code ec;
    const EveryDisk every = FilesOnEveryDisk(layout, items, assumedDisks);
    uint64_t used = every.bytes;
    int entries = every.entries;
    if (!layout.program.empty()) {
        used += Clusters(fs::file_size(PathOf(layout.program), ec));
        entries += DirectoryEntries("Mendor.exe");
    }
    int disk = 1;
    int placed = 0;  // items on the current disk
    for (Item& item : items) {
        const std::string where = "layout " + std::to_string(item.layoutLine) + "行目: " +
                                  item.names[0] + (item.names.size() > 1 ? " など" : "");
        // Room is what an empty disk leaves after the files every disk carries. An item larger
        // than this cannot be placed on any disk.
        const uint64_t room = capacity > every.bytes ? capacity - every.bytes : 0;
        const int itemEntries = EntriesOf(item);
        if (item.bytes > room) {
            errors.push_back(where + " は " + std::to_string(item.bytes) +
                             " バイトあり、1 枚のディスク (空き " + std::to_string(room) +
                             " バイト) に収まりません。");
            continue;
        }
        if (every.entries + itemEntries > kFloppyRootEntries) {
            errors.push_back(where + " は名前にディレクトリエントリを " +
                             std::to_string(itemEntries) +
                             " 個使い、1 枚のディスクのルートフォルダ (空き " +
                             std::to_string(kFloppyRootEntries - every.entries) +
                             " 個) に収まりません。");
            continue;
        }
        // A new disk begins when the item's bytes or entries would overflow the current one, or
        // when the layout asks for one and the current disk already holds an item. A newdisk line
        // before the first item of a disk therefore adds no empty disk. For example, with capacity
        // 1457664, used 1400000 and an item of 100000 bytes, 1500000 exceeds the capacity, so the
        // item goes onto the next disk.
        if (used + item.bytes > capacity || entries + itemEntries > kFloppyRootEntries ||
            (item.newDisk && placed > 0)) {
            ++disk;
            used = every.bytes;
            entries = every.entries;
            placed = 0;
        }
        item.disk = disk;
        used += item.bytes;
        entries += itemEntries;
        ++placed;
    }
    // Returns the number of disks used, or 0 when any item could not be placed.
    return errors.empty() ? disk : 0;
}

// The code page 932 name is turned back into a local name for the copy. An existing file of that
// name is overwritten.
bool CopyInto(const std::string& file, const std::string& folder, const std::string& cp932Name,
              std::vector<std::string>& errors) {
    std::error_code ec;
    fs::copy_file(PathOf(file), PathOf(folder) / PathOf(LocalName(cp932Name)),
                  fs::copy_options::overwrite_existing, ec);
    if (ec) errors.push_back(Shown(file) + ": コピーできません。");
    return !ec;
}

// Writes every disk folder in turn and records it in result. Names are checked per disk,
// case-insensitively; a second file of the same name is refused and not copied. The manifest is
// written only when every copy succeeded, and it lists each disk's files in the same order they
// were placed.
bool LayOut(const Layout& layout, const std::vector<Item>& items, int disks, const std::string& out,
            BuildResult& result, std::vector<std::string>& errors) {
    const std::string info = InfoText(layout, items);
    for (int d = 1; d <= disks; ++d) {
        std::string folder = LocalOf(PathOf(out) / ("disk" + std::to_string(d)));
        std::error_code ec;
        fs::create_directories(PathOf(folder), ec);
        result.diskFolders.push_back(folder);
        std::ofstream(PathOf(folder) / "info.txt", std::ios::binary) << info;
        // A picture is copied only when no earlier line among 21-24 has exactly the same text.
        for (int i = 0; i < 4; ++i)
            // One picture may serve several lines: copied once.
            if (!layout.pictures[i].empty() &&
                std::find(layout.lines + 20, layout.lines + 20 + i, layout.lines[20 + i]) ==
                    layout.lines + 20 + i)
                CopyInto(layout.pictures[i], folder, layout.lines[20 + i], errors);
        if (d == 1 && !layout.program.empty())
            CopyInto(layout.program, folder, "Mendor.exe", errors);
    }
    // Two files of one name on a disk would leave only the last: refused.
    std::vector<std::set<std::string>> names(static_cast<size_t>(disks));
    for (auto& onDisk : names) {
        onDisk.insert("INFO.TXT");
        for (int i = 0; i < 4; ++i) onDisk.insert(UpperCp932(layout.lines[20 + i]));
    }
    if (!layout.program.empty()) names[0].insert("MENDOR.EXE");
    for (auto& onDisk : names) onDisk.insert(manifest::kFileName);
    for (const Item& item : items) {
        const size_t d = static_cast<size_t>(item.disk - 1);
        for (size_t i = 0; i < item.files.size(); ++i) {
            if (!names[d].insert(UpperCp932(item.names[i])).second) {
                errors.push_back("layout " + std::to_string(item.layoutLine) + "行目: ディスク " +
                                 std::to_string(item.disk) + " に " + item.names[i] +
                                 " が二つあります。");
                continue;
            }
            CopyInto(item.files[i], result.diskFolders[d], item.names[i], errors);
        }
    }
    // Set before the error return, so the caller sees whether a program was placed.
    result.hasProgram = !layout.program.empty();
    if (!errors.empty()) return false;
    // The manifest lists every file of every disk as written there, disk after disk.
    std::vector<SetFile> files;
    const std::vector<int> pictures = DistinctPictures(layout);
    for (int d = 1; d <= disks; ++d) {
        const std::string& folder = result.diskFolders[static_cast<size_t>(d - 1)];
        auto add = [&](const std::string& name) {
            files.push_back({d, name, LocalOf(PathOf(folder) / PathOf(LocalName(name)))});
        };
        add("info.txt");
        for (int i : pictures) add(layout.lines[20 + i]);
        if (d == 1 && !layout.program.empty()) add("Mendor.exe");
        for (const Item& item : items)
            if (item.disk == d)
                for (const std::string& name : item.names) add(name);
    }
    return WriteSetManifest(result.diskFolders, layout.lines[0], layout.hasSequence,
                            layout.sequence, files, errors);
}

}  // namespace

// Names are compared upper-cased, so a.txt and A.TXT collide. A file that cannot be opened or
// added closes the sink and deletes the partial archive, as does a failing finish. Time notes are
// collected only when warnings is not null.
bool MakeArchiveOf(const std::vector<std::string>& files, const std::string& archive,
                   lzh::WriteMethod method, int level, std::string& error,
                   std::vector<std::string>* warnings, lzh::EncodeMode mode) {
    // Every name first, so that a refused one leaves no archive behind.
    std::vector<std::string> names(files.size());
    std::set<std::string> seen;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string refusal;
        if (!Cp932Name(PathOf(files[i]), names[i])) {
            refusal = NoCp932Name(files[i], names[i]);
        } else if (!NameRefusal(names[i]).empty()) {
            refusal = Shown(files[i]) + ": " + NameRefusal(names[i]);
        } else if (!seen.insert(UpperCp932(names[i])).second) {
            // Mendor extracts every member into one folder: the last of one name would win.
            refusal = Shown(files[i]) + ": 「" + names[i] +
                      "」という名前のファイルがこの書庫にもう一つあります。"
                      "書庫のメンバー名はフォルダを含まないので、名前が重なります。";
        }
        if (!refusal.empty()) {
            error = refusal;
            return false;
        }
    }
    lzh::FileArchiveSink sink;
    if (!sink.Create(archive)) {
        error = Shown(archive) + ": 作れません。";
        return false;
    }
    lzh::ArchiveWriter writer(sink, method, level, mode);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        lzh::FileMemberSource source;
        const int64_t time = ModificationTime(file);
        lzh::WriteStatus s = source.Open(file) ? writer.Add(names[i], time, source)
                                               : lzh::WriteStatus::ReadError;
        if (s != lzh::WriteStatus::Ok) {
            error = Shown(file) + ": " + WriteProblem(s);
            sink.Close();
            // Deletes the partial archive, so a failed build leaves no archive file behind.
            std::remove(archive.c_str());
            return false;
        }
        const std::string note = ClampedTimeNote(time, level);
        if (warnings && !note.empty()) warnings->push_back(Shown(file) + ": " + note);
    }
    if (writer.Finish() != lzh::WriteStatus::Ok || !sink.Close()) {
        error = Shown(archive) + ": 書けません。";
        std::remove(archive.c_str());
        return false;
    }
    return true;
}

// A folder contributes only its own files: any subfolder refuses the whole entry, and an empty
// folder is refused too. Files are sorted by local path, so the member order does not depend on
// the order the directory is read in.
bool MakeArchiveFrom(const std::string& source, const std::string& archive, lzh::WriteMethod method,
                     int level, std::string& error, std::vector<std::string>* warnings,
                     lzh::EncodeMode mode) {
    std::error_code ec;
    std::vector<std::string> files;
    if (fs::is_regular_file(PathOf(source), ec)) {
        files.push_back(source);
    } else if (fs::is_directory(PathOf(source), ec)) {
        for (const fs::directory_entry& e : fs::directory_iterator(PathOf(source), ec)) {
            if (e.is_directory(ec)) {
                // Mendor extracts every member into one folder; folders are not recreated.
                error = Shown(LocalOf(e.path())) +
                        ": 書庫のフォルダにフォルダは入れられません。"
                        "別の項目にしてサブフォルダを指定してください。";
                return false;
            }
            files.push_back(LocalOf(e.path()));
        }
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            error = Shown(source) + ": ファイルがありません。";
            return false;
        }
    } else {
        error = Shown(source) + " がありません。";
        return false;
    }
    return MakeArchiveOf(files, archive, method, level, error, warnings, mode);
}

// The output must be new or empty. The fail lambda empties a folder that already existed, or
// removes one the build created. It also resets result, so the caller sees no folders or images.
bool BuildUpdateSet(const std::string& layoutPath, const std::string& out,
                    const BuildOptions& options, BuildResult& result,
                    std::vector<std::string>& errors) {
    Layout layout;
    if (!ReadLayout(layoutPath, layout, errors)) return false;
    std::error_code ec;
    const bool existed = fs::exists(PathOf(out), ec);
    if (existed && !fs::is_directory(PathOf(out), ec)) {
        errors.push_back(Shown(out) + ": フォルダではなくファイルです。出力先には新しいフォルダか"
                                      "空のフォルダを指定してください。");
        return false;
    }
    if (existed && !fs::is_empty(PathOf(out), ec)) {
        errors.push_back(Shown(out) + ": 空でないフォルダには作りません。");
        return false;
    }
    fs::create_directories(PathOf(out), ec);
    const std::string staging = LocalOf(PathOf(out) / ".archives");
    fs::create_directories(PathOf(staging), ec);
    auto fail = [&]() {
        if (existed) {
            for (const fs::directory_entry& e : fs::directory_iterator(PathOf(out), ec))
                fs::remove_all(e.path(), ec);
        } else {
            fs::remove_all(PathOf(out), ec);
        }
        result = BuildResult();
        return false;
    };
    std::vector<Item> items;
    if (!MakeItems(layout, staging, items, errors, result.warnings, options.mode))
        return fail();
    // The manifest grows with the number of disks: placed again until that number holds.
    int disks = AssignDisks(layout, items, options.capacity, 1, errors);
    for (int assumed = 1; disks > assumed;) {
        assumed = disks;
        disks = AssignDisks(layout, items, options.capacity, assumed, errors);
    }
    if (disks == 0 || !LayOut(layout, items, disks, out, result, errors)) return fail();
    // The archives have been copied onto the disks by now, so the staging folder is no longer
    // needed.
    fs::remove_all(PathOf(staging), ec);
    // Each image is made next to its folder as diskN.img. The first image that fails undoes the
    // whole build.
    if (options.images) {
        for (size_t d = 0; d < result.diskFolders.size(); ++d) {
            std::string image = result.diskFolders[d] + ".img";
            std::string error;
            if (!MakeImage(result.diskFolders[d], image, error)) {
                errors.push_back(error);
                return fail();
            }
            result.images.push_back(image);
        }
    }
    return true;
}

}  // namespace pack
