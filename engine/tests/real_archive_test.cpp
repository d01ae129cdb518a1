// Whole update runs with the archive library linked into the program, on archives made by
// another LHA tool.
#include <gtest/gtest.h>

#include "engine/engine_messages.h"
#include "engine/tests/engine_test_support.h"
#include "engine/update_run.h"
#include "framework/window.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

struct RealArchiveRun : ::testing::Test, RunBench {
    std::string voiceFolder = root / "WAV\\";

    void SetUp() override {
        MakeDirs(voiceFolder);
        record.m_strSettingsFile = "NULL";
        record.m_strSystemKeyword[11] = "Pro";
    }
    // Puts a test archive on the update disk (or anywhere) under the given path.
    void Place(const char* archive, const std::string& path) {
        MakeDirs(path.substr(0, path.find_last_of('\\')));
        ASSERT_TRUE(
            CopyFileA((std::string(ENGINE_ARCHIVES) + archive).c_str(), path.c_str(), FALSE))
            << archive;
    }
    int Run() {
        const int result = RunUpdate(record, updateFolder.c_str(), prompt, nullptr);
        EXPECT_EQ(WaitCursorDepth(), 0);
        return result;
    }
};

struct EditionCase {
    std::vector<std::string> settings;  // piroset1.ini or vemora1.ini
    const char* settingsName;
    const char* expectedEdition;
};

TEST_F(RealArchiveRun, StartArchiveOfTheEditionAndTheVoiceFiles) {
    const EditionCase cases[] = {
        {{"[SYSTEM]", "TITLE=製品 Pro", "[DIR]", "WAV=" + voiceFolder},
         "vemora1.ini",
         "edition12\n"},
        {{"[SYSTEM]", "[DIR]", "WAV=" + voiceFolder}, "piroset1.ini", "edition0\n"},
    };
    Place("START0.lzh", updateFolder + "START0.lzh");
    Place("START12.lzh", updateFolder + "START12.lzh");
    Place("DATA.lzh", updateFolder + "DATA.lzh");
    for (const EditionCase& c : cases) {
        SCOPED_TRACE(c.settingsName);
        RemoveTree(target + "vemora1.ini");
        WriteLines(target + c.settingsName, c.settings);
        Place("wave.lzh", target + "音声\\wave.lzh");
        record.m_entries = {Entry(1, 1, "START"), Entry(1, 1, "DATA", "prog")};
        record.m_strDigitizer = "1";
        prompt.asked.clear();
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(prompt.Texts(), std::vector<std::string>{kMsgSuccess});
        EXPECT_EQ(ReadFileBytes(target + "edition.txt"), c.expectedEdition);
        EXPECT_EQ(ReadFileBytes(target + "prog\\prog.dat"), "program\n");
        EXPECT_EQ(ReadFileBytes(voiceFolder + "voice1.wav"), "RIFFvoice\n");
        RemoveTree(voiceFolder + "voice1.wav");
    }
}

// The archives before the damaged one were extracted; the product is put back as it was before
// the library's message is shown.
TEST_F(RealArchiveRun, DamagedArchiveStopsTheRunAndPutsTheProductBack) {
    WriteLines(target + "vemora1.ini", {"[SYSTEM]", "TITLE=製品"});
    WriteFileBytes(target + "prog.dat", "old program\n");
    SetFileAttributesA((target + "prog.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    Place("DATA.lzh", updateFolder + "DATA.lzh");
    Place("BROKEN.lzh", updateFolder + "BROKEN.lzh");
    record.m_entries = {Entry(1, 1, "DATA"), Entry(1, 1, "DATA", "new\\"),
                        Entry(1, 1, "BROKEN", "b\\"), Entry(1, 1, "DATA", "c\\")};
    const TreeSnapshot before = Snapshot(target);
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_NE(prompt.asked[0].text, kMsgSuccess);
    EXPECT_FALSE(prompt.asked[0].text.empty());
    EXPECT_EQ(prompt.asked[0].caption, kCaptionConfirm);
    TreeSnapshot after = Snapshot(target);
    // The run's log tells what happened; everything else is as it was.
    EXPECT_NE(after["Mendor.log"].find("BROKEN.lzh"), std::string::npos);
    after.erase("Mendor.log");
    EXPECT_EQ(after, before);
    SetFileAttributesA((target + "prog.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The voice archive the update installed cannot be read: the library's message is shown, and
// the settings keys written before it are put back.
TEST_F(RealArchiveRun, DamagedVoiceArchiveIsShownAndPutsTheProductBack) {
    WriteLines(target + "vemora1.ini", {"[SYSTEM]", "TITLE=製品", "[DIR]", "WAV=" + voiceFolder});
    Place("BROKEN.lzh", target + "音声\\wave.lzh");
    const TreeSnapshot before = Snapshot(target);
    record.m_strDigitizer = "1";
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_FALSE(prompt.asked[0].text.empty());
    EXPECT_NE(prompt.asked[0].text, kMsgSuccess);
    EXPECT_TRUE(ListFolder(voiceFolder).empty());
    TreeSnapshot after = Snapshot(target);
    after.erase("Mendor.log");
    EXPECT_EQ(Differences(after, before), "");
}

// Every step and entry of a run, and the members each archive writes, as a progress display
// hears of them; consecutive reports of one member are shown once, with the last position.
struct ProgressLog : UpdateProgress {
    std::vector<std::string> lines;
    std::string lastFile;
    uint64_t lastDone = 0, lastTotal = 0;

    void Entry(int index, int count, UpdateStep step, const char* file, int disk) override {
        Flush();
        lines.push_back(
            Format("entry %d/%d %s %s disk %d", index, count, StepName(step), file, disk));
    }
    void Bytes(const char* file, uint64_t done, uint64_t total) override {
        if (file != lastFile) Flush();
        EXPECT_LE(done, total);
        EXPECT_GE(done, lastFile == file ? lastDone : 0);
        lastFile = file;
        lastDone = done;
        lastTotal = total;
    }
    void Step(UpdateStep step) override {
        Flush();
        lines.push_back(StepName(step));
    }
    void Flush() {
        if (lastFile.empty()) return;
        // The last member's data ends one byte before its archive's end.
        lines.push_back(Format("member %s%s", lastFile.c_str(),
                               lastDone + 1 == lastTotal ? ", archive done" : ""));
        lastFile.clear();
    }
    static const char* StepName(UpdateStep step) {
        switch (step) {
            case UpdateStep::Extracting:
                return "extract";
            case UpdateStep::Copying:
                return "copy";
            case UpdateStep::UpdatingSettings:
                return "settings";
            case UpdateStep::ConvertingMasters:
                return "masters";
        }
        return "?";
    }
    template <typename... A>
    static std::string Format(const char* format, A... args) {
        char line[256];
        snprintf(line, sizeof line, format, args...);
        return line;
    }
};

TEST_F(RealArchiveRun, ProgressHearsOfEveryEntryMemberAndStep) {
    WriteLines(target + "vemora1.ini",
               {"[SYSTEM]", "TITLE=製品 Pro", "[DIR]", "WAV=" + voiceFolder});
    Place("START12.lzh", updateFolder + "START12.lzh");
    Place("DATA.lzh", updateFolder + "DATA.lzh");
    Place("wave.lzh", target + "音声\\wave.lzh");
    WriteFileBytes(updateFolder + "NOTES.TXT", "notes");
    record.m_entries = {Entry(1, 1, "START"), Entry(1, 0, "NOTES.TXT"),
                        Entry(2, 1, "DATA", "prog")};
    record.m_strDigitizer = "1";
    record.m_strMasterAdjust = "1";
    ProgressLog log;
    RunUpdate(record, updateFolder.c_str(), prompt, nullptr, &log);
    log.Flush();
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "entry 0/3 extract START12 disk 1",
                             "member edition.txt, archive done",
                             "entry 1/3 copy NOTES.TXT disk 1",
                             "entry 2/3 extract DATA disk 2",
                             "member prog.dat, archive done",
                             "settings",
                             "member voice1.wav, archive done",
                             "masters",
                         }));
}

}  // namespace
