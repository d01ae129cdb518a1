// The folder list's listing: the sub-folders a search pattern finds.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "wizard/subfolder_list.h"

namespace {

using testing_support::MakeDirs;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// Copies the names into std::string for gtest; count, when given, gets ListSubfolders' return
// value, which the tests expect to equal the number of names, ".." included.
std::vector<std::string> Listed(const std::string& pattern, int* count = nullptr) {
    std::vector<CString> names;
    const int n = ListSubfolders(names, pattern.c_str());
    if (count) *count = n;
    std::vector<std::string> result;
    for (const CString& name : names) result.push_back(name.str());
    return result;
}

// ".." first, then the folders in any order.
void ExpectFolders(const std::vector<std::string>& listed, std::vector<std::string> folders) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), "..");
    // Both sides are sorted because the listing order after ".." is not fixed.
    std::vector<std::string> rest(listed.begin() + 1, listed.end());
    std::sort(rest.begin(), rest.end());
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(rest, folders);
}

TEST(ListSubfolders, ListsFoldersOnlyHiddenAndSystemOnesIncluded) {
    TempDir dir;
    const std::string longName(40, 'L');
    // A non-ASCII name, a leading-dot name and a 40-character name check that names come back
    // unchanged.
    for (const std::string& folder : {std::string("APP"), std::string("資料"), std::string(".hidden"),
                                      std::string("SYSTEM"), longName})
        ASSERT_TRUE(MakeDirs(dir / folder));
    ASSERT_TRUE(WriteFileBytes(dir / "README.TXT", "x"));
    ASSERT_TRUE(WriteFileBytes(dir / "APP\\INNER.TXT", "x"));
    ::SetFileAttributesA((dir / ".hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesA((dir / "SYSTEM").c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(::GetFileAttributesA((dir / ".hidden").c_str()) & FILE_ATTRIBUTE_HIDDEN);

    int count = 0;
    // Six is ".." plus the five folders; README.TXT and the file inside APP are not listed.
    const std::vector<std::string> listed = Listed(dir / "*.*", &count);
    ExpectFolders(listed, {"APP", "資料", ".hidden", "SYSTEM", longName});
    EXPECT_EQ(count, 6);
    // A folder step searches "x:.\*.*": the current directory of the drive.
    char saved[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, saved);
    ASSERT_TRUE(::SetCurrentDirectoryA((dir / "APP").c_str()));
    // The temp path's first two characters, the drive letter and colon, e.g. "C:". The current
    // directory is APP, which holds only a file, so the listing is just "..".
    const std::string drive = dir.path().substr(0, 2);
    ExpectFolders(Listed(drive + ".\\*.*"), {});
    ::SetCurrentDirectoryA(saved);
}

TEST(ListSubfolders, NothingFoundGivesOnlyTheParent) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir / "ONLY.TXT", "x"));
    // An empty folder, a missing folder and an empty pattern each give ".." alone, counted as 1.
    for (const std::string& pattern : {dir / "*.*", dir / "MISSING\\*.*", std::string("")}) {
        SCOPED_TRACE(pattern);
        int count = 0;
        EXPECT_EQ(Listed(pattern, &count), std::vector<std::string>{".."});
        EXPECT_EQ(count, 1);
    }
}

TEST(ListSubfolders, StopsAtAThousandNames) {
    TempDir dir;
    for (int i = 0; i < kMaxSubfolders + 5; ++i)
        ASSERT_TRUE(::CreateDirectoryA((dir / ("F" + std::to_string(i))).c_str(), nullptr));
    // "stale" checks that the vector is replaced, not appended to. With kMaxSubfolders + 5
    // folders, the result is exactly kMaxSubfolders names with ".." first, so ".." counts toward
    // the limit.
    std::vector<CString> names = {"stale"};
    EXPECT_EQ(ListSubfolders(names, (dir / "*.*").c_str()), kMaxSubfolders);
    ASSERT_EQ(static_cast<int>(names.size()), kMaxSubfolders);
    EXPECT_EQ(names.front(), "..");
    EXPECT_EQ(std::count(names.begin(), names.end(), CString("stale")), 0);
}

}  // namespace
