#pragma once
// Directory entries of a FAT12 floppy. The root folder of a 1.44 MB disk has room for 224
// entries, one of them the volume label; a file takes one entry for its 8.3 name and, unless its
// name is a plain 8.3 name, long-name entries of 13 characters each before it (as mtools and
// Windows write them). Other folders grow by clusters of 16 entries, which count against the
// disk's room.
#include <cstdint>
#include <string>

namespace pack {

constexpr int kFloppyRootEntries = 224;
constexpr int kVolumeLabelEntries = 1;
constexpr uint64_t kDirectoryEntryBytes = 32;

// Entries one file or folder name (code page 932) takes.
int DirectoryEntries(const std::string& name);

}  // namespace pack
