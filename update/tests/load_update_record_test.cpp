/*
 * Checks LoadUpdateRecord against a file on disk: a readable info.txt fills the record and returns
 * 1, and a file that cannot be opened returns 0 and leaves the record empty.
 */
#include "update/load_update_record.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using namespace testing_support;

TEST(LoadUpdateRecord, ReadsTheFileOrLeavesTheRecordEmpty) {
    TempDir dir;
    std::vector<std::string> lines(41, "x");
    lines[0] = "\x83\x5C\x83\x74\x83\x67 update";  // "ソフト update"
    lines.push_back("3,1,data3,prog");
    ASSERT_TRUE(WriteLines(dir / "info.txt", lines));

    UpdateRecord r;
    EXPECT_EQ(LoadUpdateRecord(r, (dir / "info.txt").c_str()), 1);
    EXPECT_EQ(r.m_strUninstallKey[0], "\x83\x5C\x83\x74\x83\x67 update");
    ASSERT_EQ(r.EntryCount(), 1);
    EXPECT_EQ(r.m_entries[0].strFile, "DATA3");

    // The same record is reused, so the failed load must clear the entry and key left by the first
    // load, not merely keep them.
    EXPECT_EQ(LoadUpdateRecord(r, (dir / "missing.txt").c_str()), 0);
    EXPECT_EQ(r.EntryCount(), 0);
    EXPECT_TRUE(r.m_strUninstallKey[0].IsEmpty());
}
