/*
 * Reads each command-line argument as one disk and keeps the results in a DiskSet. A folder is
 * read in place; a regular file is first copied out by CopyOutOfImage into a temporary folder,
 * which the DiskSet owns and deletes in its destructor. For each disk, ReadFolder lists the
 * top-level files under their code page 932 names, adds up the bytes used in whole clusters, and
 * counts the root directory entries those names take. Disk::Find and UpperCp932 compare names with
 * ASCII letters folded to upper case.
 */
#include "pack/disk_set.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "framework/cstring.h"
#include "pack/fat_directory.h"
#include "pack/local_text.h"
#include "pack/tool_runner.h"

namespace fs = std::filesystem;

namespace pack {
namespace {

// Returns bytes, not a cluster count, rounded up to whole clusters: 1 or 512 gives 512, 513 gives
// 1024, and 0 stays 0.
uint64_t Clusters(uint64_t bytes) {
    return (bytes + kClusterSize - 1) / kClusterSize * kClusterSize;
}

// If a name cannot be converted, the local name is used instead, so it still gets an entry count.
std::string Cp932FileName(const fs::path& path) {
    std::string local = LocalOf(path.filename()), cp932;
    return LocalToCp932(local, cp932) ? cp932 : local;
}

// The clusters of the files below the folder, and of the folders below it: each holds "." and
// "..", then the entries of its files and folders.
uint64_t UsedBytesBelow(const fs::path& folder) {
    // Recurses into every subfolder. A subfolder's own table is 2 entries plus those of its
    // children, at 32 bytes each, rounded up to clusters: three plain 8.3 files give 5 × 32 = 160,
    // which becomes 512. The root folder's own entries are not counted here; they go into
    // rootEntries instead.
    uint64_t used = 0;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (e.is_directory(ec)) {
            uint64_t entries = 2;
            for (const fs::directory_entry& inner : fs::directory_iterator(e.path(), ec))
                entries += static_cast<uint64_t>(DirectoryEntries(Cp932FileName(inner.path())));
            used += Clusters(entries * kDirectoryEntryBytes) + UsedBytesBelow(e.path());
        } else {
            used += Clusters(e.file_size(ec));
        }
    }
    return used;
}

bool ReadFolder(const std::string& local, Disk& disk, std::string& error) {
    std::error_code ec;
    const fs::path folder = PathOf(local);
    disk.folder = local;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        DiskFile f;
        std::string localName = LocalOf(e.path().filename());
        // A name with no code page 932 form is kept in its displayable form and marked, so
        // CheckDiskNames can report it.
        if (!LocalToCp932(localName, f.name)) {
            f.name = Shown(localName);
            f.cp932 = false;
        }
        f.localPath = LocalOf(e.path());
        f.folder = e.is_directory(ec);
        f.size = f.folder ? 0 : e.file_size(ec);
        disk.files.push_back(f);
    }
    // The same ec is used for the listing and for the is_directory and file_size calls, so any
    // error left in it fails the whole disk.
    if (ec) {
        error = disk.label + ": フォルダを読めません。";
        return false;
    }
    // The whole tree, subfolders included, is counted in usedBytes, while rootEntries covers only
    // the top-level names just listed.
    disk.usedBytes = UsedBytesBelow(folder);
    for (const DiskFile& f : disk.files) disk.rootEntries += DirectoryEntries(f.name);
    return true;
}

}  // namespace

std::string UpperCp932(const std::string& name) {
    CString s(name);
    s.MakeUpper();
    return s.str();
}

bool EndsWithBackslash(const std::string& text) {
    // Walks the text one character at a time, so a 0x5C that is the second byte of a double-byte
    // character never counts. A lead byte that is the last byte is read as a single byte.
    bool last = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            ++i;
            last = false;
        } else {
            last = text[i] == '\\';
        }
    }
    return last;
}

const DiskFile* Disk::Find(const std::string& name) const {
    // A linear search that upper-cases every stored name on each call; if several names match, the
    // first in listing order wins.
    const std::string key = UpperCp932(name);
    for (const DiskFile& f : files)
        if (UpperCp932(f.name) == key) return &f;
    return nullptr;
}

DiskSet::~DiskSet() {
    std::error_code ec;
    // Errors are ignored, so a folder that cannot be removed does not stop the others.
    for (const std::string& t : m_temporary) fs::remove_all(PathOf(t), ec);
}

bool DiskSet::Read(const std::vector<std::string>& arguments, std::string& error) {
    for (const std::string& argument : arguments) {
        Disk disk;
        std::string name = LocalOf(PathOf(argument).filename());
        // An argument ending in a separator has an empty filename, so the label falls back to the
        // parent component's name.
        if (name.empty()) name = LocalOf(PathOf(argument).parent_path().filename());
        if (!LocalToCp932(name, disk.label)) disk.label = name;
        std::error_code ec;
        if (fs::is_directory(PathOf(argument), ec)) {
            if (!ReadFolder(argument, disk, error)) return false;
        } else if (fs::is_regular_file(PathOf(argument), ec)) {
            std::string folder;
            if (!CopyOutOfImage(argument, folder, error)) {
                error = disk.label + ": " + error;
                return false;
            }
            // Recorded before ReadFolder runs, so the temporary folder is deleted even if reading
            // it fails.
            m_temporary.push_back(folder);
            if (!ReadFolder(folder, disk, error)) return false;
        } else {
            error = disk.label + ": フォルダもフロッピーイメージもありません。";
            return false;
        }
        // The first argument that fails stops Read; disks read before it stay in m_disks.
        m_disks.push_back(disk);
    }
    return true;
}

}  // namespace pack
