#pragma once
// The files an extraction of an archive would write, read from the member headers alone, so a
// caller can prepare for them (set the files they replace aside, check the space) first.
#include <cstdint>
#include <string>
#include <vector>

namespace lzh_command {

struct ArchiveFile {
    std::string name;   // the file name in the destination folder, as extraction writes it
    uint64_t size = 0;  // its size once extracted
};

// archive: the file to read (its extension already supplied). False with the user's message
// when the archive does not open or its headers are damaged.
bool ListArchiveFiles(const std::string& archive, std::vector<ArchiveFile>& files,
                      std::string& message);

}  // namespace lzh_command
