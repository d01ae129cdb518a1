#include "pack/set_summary.h"

namespace pack {

std::string DiskSummary(const std::vector<Disk>& disks, uint64_t capacity) {
    if (disks.empty() || capacity == 0) return std::string();
    const Disk& last = disks.back();
    // Tenths of a percent in 64 bits: used bytes stay far below 2^64 / 1000.
    uint64_t used = last.usedBytes;
    uint64_t permille = used / capacity * 1000 + used % capacity * 1000 / capacity;
    return "ディスク " + std::to_string(disks.size()) + " 枚。最後のディスク " + last.label + ": " +
           std::to_string(used) + " / " + std::to_string(capacity) + " バイト (" +
           std::to_string(permille / 10) + "." + std::to_string(permille % 10) + "%)";
}

}  // namespace pack
