// The log of update runs: every line names its process, and the file stays bounded.
#include <gtest/gtest.h>

#include "engine/update_log.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

TEST(UpdateLog, EveryLineNamesItsProcess) {
    TempDir temp;
    const std::string path = temp / "Mendor.log";
    {
        UpdateLog log;
        log.Line("before the file");
        log.SetFile(path.c_str());
        log.Line("開始");
        log.Line("結果 更新完了");
    }
    const std::string id = "[" + std::to_string(GetCurrentProcessId()) + "] ";
    const std::vector<std::string> lines = Lines(ReadFileBytes(path));
    ASSERT_EQ(lines.size(), 3u);
    const char* texts[] = {"before the file", "開始", "結果 更新完了"};
    for (size_t i = 0; i < lines.size(); ++i) {
        // "YYYY-MM-DD hh:mm:ss [pid] text"
        EXPECT_EQ(lines[i].substr(19, id.size() + 1), " " + id) << lines[i];
        EXPECT_EQ(lines[i].substr(20 + id.size()), texts[i]);
    }
}

// A log that grew past the bound when a run takes it becomes Mendor.log.1 (replacing the
// older one); a smaller one is appended to.
TEST(UpdateLog, LogPastItsBoundMovesAsideWhenARunStarts) {
    struct Case {
        const char* name;
        unsigned long long size;  // of the log before the run
        bool rotated;
    } cases[] = {{"small", 100, false},
                 {"at the bound", kLogRotateBytes, false},
                 {"past the bound", kLogRotateBytes + 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const std::string path = temp / "Mendor.log";
        const std::string earlier(static_cast<size_t>(c.size), 'x');
        WriteFileBytes(path, earlier);
        WriteFileBytes(path + ".1", "oldest");
        {
            UpdateLog log;
            log.SetFile(path.c_str());
            log.Line("this run");
        }
        const std::string now = ReadFileBytes(path);
        EXPECT_NE(now.find("this run"), std::string::npos);
        if (c.rotated) {
            EXPECT_EQ(ReadFileBytes(path + ".1"), earlier);
            EXPECT_EQ(now.find('x'), std::string::npos);
        } else {
            EXPECT_EQ(ReadFileBytes(path + ".1"), "oldest");
            EXPECT_EQ(now.compare(0, earlier.size(), earlier), 0);
        }
    }
}


// A log file that cannot be written (a missing folder, a folder's name) is not taken: its lines wait for the next file given, which gets them all.
TEST(UpdateLog, UnwritableFileIsNotTakenAndLinesGoToTheNext) {
    TempDir temp;
    MakeDirs(temp / "folder");
    const std::string unwritable[] = {temp / "missing\\Mendor.log", temp / "folder"};
    for (const std::string& path : unwritable) {
        SCOPED_TRACE(path);
        const std::string next = temp / "next.log";
        DeleteFileA(next.c_str());
        {
            UpdateLog log;
            log.Line("first");
            EXPECT_FALSE(log.SetFile(path.c_str()));
            EXPECT_FALSE(log.HasFile());
            log.Line("second");
            EXPECT_TRUE(log.SetFile(next.c_str()));
            EXPECT_TRUE(log.HasFile());
        }
        const std::vector<std::string> lines = Lines(ReadFileBytes(temp / "next.log"));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("first"), std::string::npos);
        EXPECT_NE(lines[1].find("second"), std::string::npos);
    }
}

// A run's first lines name the computer, the account, Mendor's version and the command line,
// once however often they are asked for; the product's version is read from its settings file.
TEST(UpdateLog, HeaderAndProductVersion) {
    TempDir temp;
    const std::string path = temp / "Mendor.log";
    ASSERT_TRUE(WriteFileBytes(temp / "vemora1.ini", "[SYSTEM]\r\nTITLE=Pro\r\nVERSION=5.0\r\n"));
    {
        UpdateLog log;
        log.Header();
        log.Header();
        log.ProductVersion("更新前", (temp / "vemora1.ini").c_str());
        log.SetFile(path.c_str());
    }
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD computerSize = sizeof computer;
    ASSERT_TRUE(GetComputerNameA(computer, &computerSize));
    char account[257] = {};
    DWORD accountSize = sizeof account;
    ASSERT_TRUE(GetUserNameA(account, &accountSize));
    const std::vector<std::string> lines = Lines(ReadFileBytes(path));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(std::string("ｺﾝﾋﾟｭｰﾀ ") + computer), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(std::string("ｱｶｳﾝﾄ ") + account), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("] Mendor "), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(std::string("ｺﾏﾝﾄﾞﾗｲﾝ ") + GetCommandLineA()), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("製品ﾊﾞｰｼﾞｮﾝ(更新前) 5.0 (" + temp / "vemora1.ini" + ")"),
              std::string::npos)
        << lines[2];
}

}  // namespace
