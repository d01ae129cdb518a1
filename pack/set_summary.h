#pragma once
// The line `mendor-pack build` ends its work with: how many disks the set takes and how full the
// last one is, so that an author sees how much room is left before another disk is needed.
#include <cstdint>
#include <string>
#include <vector>

#include "pack/disk_set.h"

namespace pack {

// "ディスク 2 枚。最後のディスク disk2: 12800 / 1457664 バイト (0.8%)" (code page 932 as the
// labels are); the share is rounded down to a tenth of a percent. Empty for no disks.
std::string DiskSummary(const std::vector<Disk>& disks, uint64_t capacity);

}  // namespace pack
