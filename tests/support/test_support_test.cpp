/*
 * Checks under Wine that ScopedDrive maps a letter with the requested drive type and removes it at
 * the end of its scope. Also checks that names with code-page-932 bytes and raw file bytes survive
 * a write and a read.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(ScopedDrive, FloppyAndHardDiskTypes) {
    TempDir folder;
    ASSERT_TRUE(WriteFileBytes(folder / "info.txt", "x\r\n"));
    {
        ScopedDrive floppy('A', folder.path(), DRIVE_REMOVABLE);
        ASSERT_TRUE(floppy.ok());
        EXPECT_EQ(GetDriveTypeA("A:\\"), 2u);
        EXPECT_EQ(ReadFileBytes("A:\\info.txt"), "x\r\n");
    }
    // The floppy's destructor has removed the letter, so the file can no longer be reached through
    // A:.
    EXPECT_FALSE(FileExists("A:\\info.txt"));
    ScopedDrive disk('M', folder.path(), DRIVE_FIXED);
    ASSERT_TRUE(disk.ok());
    EXPECT_EQ(GetDriveTypeA("M:\\"), 3u);
}

TEST(Files, JapaneseNamesAndBytesRoundTrip) {
    TempDir folder;
    // "音声\表.txt" in code page 932: the second byte of 表 is a backslash.
    std::string sub = folder / "\x89\xB9\x90\xBA";
    std::string path = sub + "\\\x95\x5C.txt";
    // The explicit length of 6 keeps the zero byte and the byte after it; without it the string
    // would end at the zero.
    std::string bytes("a\r\n\x1A\0b", 6);
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(ListFolder(sub), std::vector<std::string>{"\x95\x5C.txt"});
    // The name reaches Linux as UTF-8, not garbled.
    EXPECT_NE(UnixPath(path).find("\xE8\xA1\xA8.txt"), std::string::npos) << UnixPath(path);
}
