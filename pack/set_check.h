#pragma once
// Checking an update set as Mendor.exe will read it: info.txt through the update-record
// loader, archives through the LZH decoder, pictures through the bitmap loader.
#include <cstdint>
#include <string>
#include <vector>

#include "pack/disk_set.h"

namespace pack {

enum class Severity { Warning, Error };

struct Finding {
    Severity severity;
    std::string where;  // the disk, file or line it concerns (code page 932)
    std::string text;   // code page 932
};

struct CheckOptions {
    uint64_t capacity = kFloppyCapacity;
    // Mendor.exe is copied onto disk 1 later (the set is made without it): its absence is a
    // warning rather than an error.
    bool programLater = false;
};

std::vector<Finding> CheckUpdateSet(const DiskSet& set, const CheckOptions& options);

// The whole archive decoded and checked as Mendor extracts it: headers, methods, CRCs and
// member names. Empty when it passes, else the reason (code page 932).
std::string TestArchive(const std::string& localPath, const std::string& display);

}  // namespace pack
