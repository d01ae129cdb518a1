#include "pack/set_build.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "lzh/encoder/file_io.h"
#include "pack/layout.h"
#include "pack/local_text.h"
#include "pack/tool_runner.h"

namespace fs = std::filesystem;

namespace pack {
namespace {

uint64_t Clusters(uint64_t bytes) {
    return (bytes + kClusterSize - 1) / kClusterSize * kClusterSize;
}

std::string Cp932Name(const fs::path& p) {
    std::string local = p.filename().string(), cp932;
    return LocalToCp932(local, cp932) ? cp932 : local;
}

std::string LocalName(const std::string& cp932) {
    std::string local;
    return Cp932ToLocal(cp932, local) ? local : cp932;
}

int64_t ModificationTime(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : 0;
}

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
    std::vector<std::string> files;  // local paths of what goes onto the disk
    std::vector<std::string> names;  // their names on the disk (code page 932)
    uint64_t bytes = 0;              // in whole clusters
    std::string entryLine;           // info.txt entry without the disk number: ",1,PROG,HELP\"
    bool start = false;
    bool newDisk = false;  // the layout starts a new disk with it
    int layoutLine = 0;
    int disk = 0;
};

bool MakeItems(const Layout& layout, const std::string& staging, std::vector<Item>& items,
               std::vector<std::string>& errors) {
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
            if (!fs::is_regular_file(e.source, ec)) {
                errors.push_back(where + e.source + " がありません。");
                continue;
            }
            Item item;
            item.files.push_back(e.source);
            item.names.push_back(Cp932Name(e.source));
            if (item.names[0].find(',') != std::string::npos) {
                errors.push_back(where + item.names[0] +
                                 ": 「,」を含む名前は info.txt に書けません。");
                continue;
            }
            item.bytes = Clusters(fs::file_size(e.source, ec));
            item.entryLine = ",2," + item.names[0] + (e.subfolder.empty() ? "" : "," + e.subfolder);
            item.layoutLine = e.line;
            item.newDisk = newDisk;
            newDisk = false;
            items.push_back(item);
            continue;
        }
        std::string name = e.kind == EntryKind::Start ? "START" + e.name : e.name;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
        std::string archive = (fs::path(staging) / LocalName(name + ".lzh")).string();
        if (fs::exists(archive, ec)) {
            errors.push_back(where + name + ".lzh が二度あります。");
            continue;
        }
        if (!MakeArchiveFrom(e.source, archive, layout.method, layout.level, error)) {
            errors.push_back(where + error);
            continue;
        }
        uint64_t bytes = Clusters(fs::file_size(archive, ec));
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
        item.entryLine = ",1," + (e.kind == EntryKind::Start ? std::string("START") : name) +
                         (e.subfolder.empty() ? "" : "," + e.subfolder);
        item.start = e.kind == EntryKind::Start;
        item.layoutLine = e.line;
        if (item.start) startItem = static_cast<int>(items.size());
        item.newDisk = newDisk;
        newDisk = false;
        items.push_back(item);
    }
    return errors.empty();
}

std::string InfoText(const Layout& layout, const std::vector<Item>& items) {
    std::string text;
    for (const std::string& line : layout.lines) text += line + "\r\n";
    for (const Item& item : items) text += std::to_string(item.disk) + item.entryLine + "\r\n";
    return text;
}

// Disks in the order listed: an item goes onto the current disk when it fits, else onto a new
// one. Every disk carries info.txt and the pictures; disk 1 also Mendor.exe.
int AssignDisks(const Layout& layout, std::vector<Item>& items, uint64_t capacity,
                std::vector<std::string>& errors) {
    std::error_code ec;
    uint64_t everyDisk = 0;
    for (const std::string& p : layout.pictures)
        if (!p.empty()) everyDisk += Clusters(fs::file_size(p, ec));
    // info.txt with two-digit disk numbers: never smaller than the one written.
    for (Item& item : items) item.disk = 99;
    everyDisk += Clusters(InfoText(layout, items).size());
    uint64_t used =
        everyDisk + (layout.program.empty() ? 0 : Clusters(fs::file_size(layout.program, ec)));
    int disk = 1;
    int placed = 0;  // items on the current disk
    for (Item& item : items) {
        uint64_t room = capacity > everyDisk ? capacity - everyDisk : 0;
        if (item.bytes > room) {
            errors.push_back("layout " + std::to_string(item.layoutLine) + "行目: " +
                             item.names[0] + (item.names.size() > 1 ? " など" : "") + " は " +
                             std::to_string(item.bytes) + " バイトあり、1 枚のディスク (空き " +
                             std::to_string(room) + " バイト) に収まりません。");
            continue;
        }
        if (used + item.bytes > capacity || (item.newDisk && placed > 0)) {
            ++disk;
            used = everyDisk;
            placed = 0;
        }
        item.disk = disk;
        used += item.bytes;
        ++placed;
    }
    return errors.empty() ? disk : 0;
}

bool CopyInto(const std::string& file, const std::string& folder, const std::string& cp932Name,
              std::vector<std::string>& errors) {
    std::error_code ec;
    fs::copy_file(file, fs::path(folder) / LocalName(cp932Name),
                  fs::copy_options::overwrite_existing, ec);
    if (ec) errors.push_back(file + ": コピーできません。");
    return !ec;
}

bool LayOut(const Layout& layout, const std::vector<Item>& items, int disks, const std::string& out,
            BuildResult& result, std::vector<std::string>& errors) {
    const std::string info = InfoText(layout, items);
    for (int d = 1; d <= disks; ++d) {
        std::string folder = (fs::path(out) / ("disk" + std::to_string(d))).string();
        std::error_code ec;
        fs::create_directories(folder, ec);
        result.diskFolders.push_back(folder);
        std::ofstream(fs::path(folder) / "info.txt", std::ios::binary) << info;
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
    result.hasProgram = !layout.program.empty();
    return errors.empty();
}

}  // namespace

bool MakeArchiveOf(const std::vector<std::string>& files, const std::string& archive,
                   lzh::WriteMethod method, int level, std::string& error) {
    lzh::FileArchiveSink sink;
    if (!sink.Create(archive)) {
        error = archive + ": 作れません。";
        return false;
    }
    lzh::ArchiveWriter writer(sink, method, level);
    for (const std::string& file : files) {
        lzh::FileMemberSource source;
        lzh::WriteStatus s = source.Open(file)
                                 ? writer.Add(Cp932Name(file), ModificationTime(file), source)
                                 : lzh::WriteStatus::ReadError;
        if (s != lzh::WriteStatus::Ok) {
            error = file + ": " + WriteProblem(s);
            sink.Close();
            std::remove(archive.c_str());
            return false;
        }
    }
    if (writer.Finish() != lzh::WriteStatus::Ok || !sink.Close()) {
        error = archive + ": 書けません。";
        std::remove(archive.c_str());
        return false;
    }
    return true;
}

bool MakeArchiveFrom(const std::string& source, const std::string& archive, lzh::WriteMethod method,
                     int level, std::string& error) {
    std::error_code ec;
    std::vector<std::string> files;
    if (fs::is_regular_file(source, ec)) {
        files.push_back(source);
    } else if (fs::is_directory(source, ec)) {
        for (const fs::directory_entry& e : fs::directory_iterator(source, ec)) {
            if (e.is_directory(ec)) {
                // Mendor extracts every member into one folder; folders are not recreated.
                error = e.path().string() +
                        ": 書庫のフォルダにフォルダは入れられません。"
                        "別の項目にしてサブフォルダを指定してください。";
                return false;
            }
            files.push_back(e.path().string());
        }
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            error = source + ": ファイルがありません。";
            return false;
        }
    } else {
        error = source + " がありません。";
        return false;
    }
    return MakeArchiveOf(files, archive, method, level, error);
}

bool BuildUpdateSet(const std::string& layoutPath, const std::string& out,
                    const BuildOptions& options, BuildResult& result,
                    std::vector<std::string>& errors) {
    Layout layout;
    if (!ReadLayout(layoutPath, layout, errors)) return false;
    std::error_code ec;
    const bool existed = fs::exists(out, ec);
    if (existed && (!fs::is_directory(out, ec) || !fs::is_empty(out, ec))) {
        errors.push_back(out + ": 空でないフォルダには作りません。");
        return false;
    }
    fs::create_directories(out, ec);
    const std::string staging = (fs::path(out) / ".archives").string();
    fs::create_directories(staging, ec);
    auto fail = [&]() {
        if (existed) {
            for (const fs::directory_entry& e : fs::directory_iterator(out, ec))
                fs::remove_all(e.path(), ec);
        } else {
            fs::remove_all(out, ec);
        }
        result = BuildResult();
        return false;
    };
    std::vector<Item> items;
    if (!MakeItems(layout, staging, items, errors)) return fail();
    int disks = AssignDisks(layout, items, options.capacity, errors);
    if (disks == 0 || !LayOut(layout, items, disks, out, result, errors)) return fail();
    fs::remove_all(staging, ec);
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
