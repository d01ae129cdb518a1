// A full disk while the work file is written: the master file stays byte for byte as it was,
// the work file is removed and the conversion returns 0. The disk is a real small volume, a
// tmpfs of fixed size mounted on a folder and mapped as a Wine drive; mounting needs root.
#include <gtest/gtest.h>

#include <string>

#include "masters/material_conversions.h"
#include "masters/tests/master_tree.h"
#include "tests/support/small_volume.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// Records with LF line ends, so the work file needs more room than the master file.
std::string MasterBytes(size_t size) {
    std::string bytes;
    std::string record = "400400000107" + std::string(174, 'x');
    while (bytes.size() < size) bytes += record + "\n";
    return bytes;
}

TEST(FullDisk, MasterFileStaysAsItWasAndTheWorkFileIsRemoved) {
    struct Case {
        const char* what;
        size_t masterSize;  // below the 64 KB write buffer: the failure comes with the flush
        LONG freeBytes;
    } cases[] = {
        {"disk fills at the final flush", 40 * 1024, 16 * 1024},
        {"disk fills while streaming", 300 * 1024, 32 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        SmallVolume volume(dir.path(), "volume", 1024);
        if (!volume.ok()) GTEST_SKIP() << "mounting a small tmpfs volume needs root";
        ScopedDrive drive('M', dir / "volume", DRIVE_FIXED);
        ASSERT_TRUE(drive.ok());

        MasterTree tree(dir.path(), drive.root() + "master\\");
        const std::string master = MasterBytes(c.masterSize);
        const std::string other = "400400000107" + std::string(180, 'y') + "\r\n";
        ASSERT_TRUE(WriteFileBytes(tree.set1() + "zai001-3.mst", master));
        ASSERT_TRUE(WriteFileBytes(tree.set21() + "zai001-3.mst", other));
        ASSERT_TRUE(FillLeaving(drive.root() + "filler", c.freeBytes));

        EXPECT_EQ(ConvertMaterialSize(tree.settings().c_str()), 0);
        EXPECT_EQ(ReadFileBytes(tree.set1() + "zai001-3.mst"), master);
        EXPECT_EQ(ReadFileBytes(tree.set21() + "zai001-3.mst"), other);
        EXPECT_EQ(ListFolder(tree.set1()), std::vector<std::string>{"zai001-3.mst"});

        // With room again the same files convert: the failure was the full disk.
        ASSERT_TRUE(DeleteFileA((drive.root() + "filler").c_str()));
        EXPECT_EQ(ConvertMaterialSize(tree.settings().c_str()), 1);
        EXPECT_EQ(ReadFileBytes(tree.set1() + "zai001-3.mst").size(),
                  master.size() / 187 * (185 + 2));
    }
}

}  // namespace
