#pragma once
// Building an update set from a layout: archives made with our encoder, entries given disks by
// capacity in the order listed, info.txt in code page 932, OUT/disk1, OUT/disk2, ... and, on
// request, a 1.44 MB floppy image of each.
#include <cstdint>
#include <string>
#include <vector>

#include "lzh/encoder/archive_writer.h"
#include "pack/disk_set.h"

namespace pack {

struct BuildOptions {
    uint64_t capacity = kFloppyCapacity;
    bool images = false;
    lzh::EncodeMode mode = lzh::EncodeMode::Smallest;  // Fast: --fast
};

struct BuildResult {
    std::vector<std::string> diskFolders;  // local paths, disk 1 first
    std::vector<std::string> images;
    bool hasProgram = false;
    std::vector<std::string> warnings;  // code page 932: what was built differently from asked
};

// False with the reasons (code page 932); OUT is then left as it was (created and removed again
// when it did not exist). OUT must not exist or be an empty folder.
bool BuildUpdateSet(const std::string& layoutPath, const std::string& out,
                    const BuildOptions& options, BuildResult& result,
                    std::vector<std::string>& errors);

// An archive of one file, or of every file of a folder (which must hold no folders).
// False with the reason (code page 932), and no archive, when a name has no code page 932 form,
// is no name Windows can hold, or is the name of another member. Warnings (optional) get a
// note for each file whose time the header level cannot hold (it is stored clamped).
bool MakeArchiveFrom(const std::string& source, const std::string& archive, lzh::WriteMethod method,
                     int level, std::string& error, std::vector<std::string>* warnings = nullptr,
                     lzh::EncodeMode mode = lzh::EncodeMode::Smallest);
// An archive of the files named, each under its own name.
bool MakeArchiveOf(const std::vector<std::string>& files, const std::string& archive,
                   lzh::WriteMethod method, int level, std::string& error,
                   std::vector<std::string>* warnings = nullptr,
                   lzh::EncodeMode mode = lzh::EncodeMode::Smallest);

}  // namespace pack
