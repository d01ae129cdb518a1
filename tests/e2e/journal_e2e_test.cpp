// Mendor.exe /silent over a product whose file is read-only, updated by three updates in a row,
// and killed inside the extraction of a large member into a folder the update makes, then
// started again: each start finds the product whole and the last start updates it.
#include <gtest/gtest.h>

#include "lzh/tests/test_encoder.h"
#include "tests/e2e/sample_product.h"
#include "tests/e2e/wizard_driver.h"
#include "tests/support/test_support.h"

using namespace testing_support;
using namespace wizard_driver;
using namespace sample_product;

namespace {

constexpr DWORD kRunTimeoutMs = 180000;

struct JournalEndToEnd : ::testing::Test {
    TempDir temp;
    std::string source = temp / "upd\\";
    std::string product = temp / "Vemora5\\";
    MendorProcess mendor;

    void SetUp() override {
        RemoveUninstall();
        ASSERT_TRUE(Install(product));
    }
    void TearDown() override { mendor.Terminate(); }

    // An update set of disk 1's pictures and texts whose only entries are the lines given, with
    // neither the digitizer option nor the master conversions, and its archives.
    void MakeUpdate(const std::string& entries,
                    const std::vector<std::pair<std::string, std::string>>& archives) {
        RemoveTree(source);
        ASSERT_TRUE(CopyTree(Samples() + "disk1\\", source));
        for (const char* lzh : {"PROG.lzh", "HELP.lzh", "START1.lzh", "START2.lzh"})
            DeleteFileA((source + lzh).c_str());
        ASSERT_TRUE(
            CopyFileA(WindowsPath(MENDOR_EXE).c_str(), (source + "Mendor.exe").c_str(), FALSE));
        std::string text = ReadFileBytes(source + "info.txt");
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2)
            lines.push_back(text.substr(start, end - start));
        ASSERT_GE(lines.size(), 41u);
        lines[17] = "0";  // no master conversions
        lines[19] = "0";  // no digitizer option
        lines.resize(41);
        text.clear();
        for (const std::string& line : lines) text += line + "\r\n";
        SetFileAttributesA((source + "info.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(WriteFileBytes(source + "info.txt", text + entries));
        for (const auto& archive : archives)
            ASSERT_TRUE(WriteFileBytes(source + archive.first + ".lzh", archive.second));
    }

    bool Start() {
        std::string error;
        const bool started = mendor.Start(source + "Mendor.exe", &error, "/silent /dir=" + product);
        EXPECT_TRUE(started) << error;
        return started;
    }
    DWORD Run() {
        if (!Start()) return 999;
        DWORD code = 999;
        EXPECT_TRUE(mendor.WaitForExit(kRunTimeoutMs, &code));
        return code;
    }
};

std::string Archive(const std::string& member, const std::string& data) {
    return lzh_testing::MakeArchive({lzh_testing::MakeEncodedMember("-lh0-", 1, member, data)});
}

TEST_F(JournalEndToEnd, ReadOnlyFileUpdatedByThreeUpdatesInARow) {
    const std::string file = product + "VEMORA5.EXE";
    for (const char* version : {"5.1", "5.2", "5.3"}) {
        SCOPED_TRACE(version);
        const std::string content = std::string("program ") + version;
        // Each update's info.txt of its own (a line that names no entry): another update, not
        // the same one again.
        MakeUpdate(std::string("1,1,PROG\r\n") + version + "\r\n",
                   {{"PROG", Archive("VEMORA5.EXE", content)}});
        // Installed from a CD: the product's files are read-only.
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
        EXPECT_EQ(Run(), 0u) << ReadFileBytes(product + "Mendor.log");
        EXPECT_EQ(ReadFileBytes(file), content);
        EXPECT_FALSE(FileExists(product + "mendor-journal\\run"));
        // From the second update on, the journal also keeps the product's record of the
        // updates applied, as it was before.
        const std::vector<std::string> journal =
            version == std::string("5.1")
                ? std::vector<std::string>{"1.sav", "journal.txt"}
                : std::vector<std::string>{"1.sav", "2.sav", "journal.txt"};
        EXPECT_EQ(ListFolder(product + "mendor-journal\\last"), journal);
    }
}

// Files in a folder below the product, as the library names them while it writes.
std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> found;
    for (const std::string& name : ListFolder(folder))
        if (name.rfind("~lz", 0) == 0) found.push_back(name);
    return found;
}

TEST_F(JournalEndToEnd, KilledInsideALargeExtractionIntoANewFolderThenStartedAgain) {
    std::string data(96u << 20, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 2654435761u) >> 13);
    MakeUpdate("1,1,BIG,NEW\\\r\n", {{"BIG", Archive("BIG.DAT", data)}});
    const std::string made = product + "NEW\\";
    // Killed once the library writes the member under its temporary name.
    ASSERT_TRUE(Start());
    bool writing = false;
    for (DWORD waited = 0; !writing && waited < kRunTimeoutMs && mendor.Running(); waited += 5) {
        writing = !Temporaries(made).empty();
        if (!writing) Sleep(5);
    }
    ASSERT_TRUE(writing) << "the extraction was not seen";
    mendor.Terminate();
    ASSERT_TRUE(mendor.WaitForExit(10000));
    EXPECT_FALSE(Temporaries(made).empty());

    EXPECT_EQ(Run(), 0u) << ReadFileBytes(product + "Mendor.log");
    const std::string log = ReadFileBytes(product + "Mendor.log");
    EXPECT_NE(log.find("前回のｱｯﾌﾟﾃﾞｲﾄが途中で終了していたため"), std::string::npos) << log;
    EXPECT_EQ(ListFolder(made), std::vector<std::string>{"BIG.DAT"});
    EXPECT_TRUE(ReadFileBytes(made + "BIG.DAT") == data);
    EXPECT_EQ(Temporaries(product), std::vector<std::string>{});
}

}  // namespace
