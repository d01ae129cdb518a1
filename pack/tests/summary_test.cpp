// The closing line of a build: disk count and the last disk's use against the capacity.
#include <gtest/gtest.h>

#include "pack/set_summary.h"

namespace {

pack::Disk DiskOf(const char* label, uint64_t used) {
    pack::Disk d;
    d.label = label;
    d.usedBytes = used;
    return d;
}

TEST(DiskSummary, CountsDisksAndShowsTheLastOnesUse) {
    const struct {
        std::vector<uint64_t> used;
        uint64_t capacity;
        std::string expected;
    } cases[] = {
        {{12800}, 1457664, "ディスク 1 枚。最後のディスク disk1: 12800 / 1457664 バイト (0.8%)"},
        {{1457664, 512}, 1457664,
         "ディスク 2 枚。最後のディスク disk2: 512 / 1457664 バイト (0.0%)"},
        {{1000, 1457664}, 1457664,
         "ディスク 2 枚。最後のディスク disk2: 1457664 / 1457664 バイト (100.0%)"},
        // Rounded down: 999 of 1000 is 99.9%, not 100%.
        {{999}, 1000, "ディスク 1 枚。最後のディスク disk1: 999 / 1000 バイト (99.9%)"},
        // A capacity near the option's largest (12 digits) and a full disk: no overflow.
        {{999999999999}, 999999999999,
         "ディスク 1 枚。最後のディスク disk1: 999999999999 / 999999999999 バイト (100.0%)"},
        {{}, 1457664, ""},
    };
    for (const auto& c : cases) {
        std::vector<pack::Disk> disks;
        for (size_t i = 0; i < c.used.size(); ++i)
            disks.push_back(DiskOf(i == 0 ? "disk1" : "disk2", c.used[i]));
        EXPECT_EQ(pack::DiskSummary(disks, c.capacity), c.expected);
    }
}

}  // namespace
