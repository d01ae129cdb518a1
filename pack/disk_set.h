#pragma once
// An update set as the tool reads it: one folder per disk, or 1.44 MB floppy images (their
// files copied out with mtools into a temporary folder first).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pack {

// Bytes a 1.44 MB FAT12 floppy holds for files: 2847 clusters of 512 bytes.
constexpr uint64_t kFloppyCapacity = 2847 * 512;
constexpr uint64_t kClusterSize = 512;

struct DiskFile {
    std::string name;       // code page 932, as on the disk
    std::string localPath;  // for opening it
    uint64_t size = 0;
    bool folder = false;
    bool cp932 = true;  // false: the name has a character without a code page 932 form, and
                        // name shows it as "?"
};

struct Disk {
    std::string label;   // how messages name the disk ("disk2", "disk2.img"), code page 932
    std::string folder;  // local path of its files
    std::vector<DiskFile> files;  // the top level
    uint64_t usedBytes = 0;       // every file and folder, in whole clusters
    int rootEntries = 0;          // directory entries of the top level, long names included

    // The file of that name (ASCII letters in any case, as FAT compares them), or null.
    const DiskFile* Find(const std::string& name) const;
};

class DiskSet {
  public:
    DiskSet() = default;
    ~DiskSet();
    DiskSet(const DiskSet&) = delete;
    DiskSet& operator=(const DiskSet&) = delete;

    // Reads each argument as a disk: a folder, or a floppy image file. False with the reason.
    bool Read(const std::vector<std::string>& arguments, std::string& error);
    const std::vector<Disk>& disks() const { return m_disks; }

  private:
    std::vector<Disk> m_disks;
    std::vector<std::string> m_temporary;
};

// ASCII letters upper-cased; double-byte characters of code page 932 left as they are.
std::string UpperCp932(const std::string& name);
// The last character of a code page 932 text is a backslash (not the second byte of ソ).
bool EndsWithBackslash(const std::string& text);

}  // namespace pack
