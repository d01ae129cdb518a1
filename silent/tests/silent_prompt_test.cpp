/*
 * Checks SilentPrompt's reply for each button set, and SourceDiskFolders::Find over several disk
 * layouts. Each case is built in a fresh temporary folder, and the test compares the folder found,
 * the file read from it and the log line written.
 */
#include "silent/silent_prompt.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

TEST(SilentPrompt, AcceptsMessagesAndDiskPromptsAndCancelsRetry) {
    SilentPrompt prompt;
    EXPECT_EQ(prompt.Ask("t", "c", MB_OK), IDOK);
    EXPECT_EQ(prompt.Ask("t", "c", MB_OKCANCEL), IDOK);
    EXPECT_EQ(prompt.Ask("t", "c", MB_RETRYCANCEL), IDCANCEL);
}

// Where each layout of a set on one medium has a disk's file, and what the log says.
struct DiskCase {
    const char* name;
    std::vector<const char*> files;  // relative to the source folder
    int disk;
    const char* file;
    // An empty string means the source folder itself.
    const char* found;  // relative to the source folder; null: not found
};

TEST(SourceDiskFolders, FindsEachDiskInTheSourceOrItsDiskFolder) {
    // In the last case only DISK1 exists, and disk 12 looks for DISK12. A folder whose name is
    // just a prefix of the disk's folder name must not match.
    const DiskCase cases[] = {
        {"disk 1 in the source", {"PROG.lzh"}, 1, "PROG.lzh", ""},
        {"disk 2 in DISK2", {"PROG.lzh", "DISK2\\DATA.lzh"}, 2, "DATA.lzh", "DISK2\\"},
        {"disk folder in lower case", {"disk2\\DATA.lzh"}, 2, "DATA.lzh", "DISK2\\"},
        {"all disks in one folder", {"PROG.lzh", "DATA.lzh"}, 2, "DATA.lzh", ""},
        {"a name on disk 1 and disk 2", {"DATA.lzh", "DISK2\\DATA.lzh"}, 2, "DATA.lzh", "DISK2\\"},
        {"disk 1 only in DISK1", {"DISK1\\PROG.lzh"}, 1, "PROG.lzh", "DISK1\\"},
        {"disk 2 missing", {"PROG.lzh", "DISK3\\DATA.lzh"}, 2, "DATA.lzh", nullptr},
        {"disk 12 is not disk 1", {"DISK1\\DATA.lzh"}, 12, "DATA.lzh", nullptr},
    };
    for (const DiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const std::string source = temp / "upd\\";
        MakeDirs(source);
        // The content of each file is its own relative path, so the copy that was read back shows
        // which candidate Find took.
        for (const char* file : c.files) ASSERT_TRUE(WriteFileBytes(source + file, file));
        UpdateLog log;
        log.SetFile((temp / "Mendor.log").c_str());
        SourceDiskFolders disks(source.c_str(), log);
        // This sentinel shows that a failed Find leaves the caller's folder as it was.
        CString folder = "unchanged";
        const bool found = disks.Find(c.disk, c.file, folder);
        const std::string logText = ReadFileBytes(temp / "Mendor.log");
        if (!c.found) {
            EXPECT_FALSE(found);
            EXPECT_EQ(folder, "unchanged");
            // The missing-disk line must name the disk number and the file.
            EXPECT_NE(logText.find(FormatString("ﾃﾞｨｽｸ%d の %s が ", c.disk, c.file).str()),
                      std::string::npos)
                << logText;
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(lstrcmpiA(folder, (source + c.found).c_str()), 0) << folder.str();
        // Each file holds its own relative path: the disk's own copy was found.
        const std::string content = ReadFileBytes(folder.str() + c.file);
        // In the lower-case layout the file holds "disk2\DATA.lzh", while the expectation is
        // "DISK2\DATA.lzh". A case-insensitive match accepts both.
        EXPECT_EQ(lstrcmpiA(content.c_str(), (std::string(c.found) + c.file).c_str()), 0)
            << content;
        // A successful find logs a line that names the disk.
        EXPECT_NE(logText.find(FormatString("ﾃﾞｨｽｸ%d は ", c.disk).str()), std::string::npos)
            << logText;
    }
}

}  // namespace
