// Installing from update floppies in drive A: (a Wine drive of type removable), with the user
// changing disks when asked.
#include <gtest/gtest.h>

#include "engine/engine_messages.h"
#include "engine/payload_install.h"
#include "engine/system_location.h"
#include "engine/tests/engine_test_support.h"
#include "engine/update_run.h"
#include "framework/window.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

// Drive A: shows one of several disk folders; the scripted user swaps them.
struct FloppyUpdate : InstallBench {
    // ScopedDrive maps A: onto this folder as a removable drive. Each test checks floppy.ok()
    // because the mapping can fail. Archives are named straight after "A:", as in
    // Command("A:DATA3", ...).
    std::string drive = root / "drive\\";
    ScopedDrive floppy{'A', drive, DRIVE_REMOVABLE};
    CString programDirectory = "A:";

    FloppyUpdate() { MakeDirs(drive); }
    // Puts a disk with these files into the drive (the previous one is taken out).
    void InsertDisk(const std::vector<std::string>& files) {
        // Emptying the drive folder first makes the files of the previous disk disappear, as when
        // a disk is taken out.
        for (const std::string& name : ListFolder(drive)) RemoveTree(drive + name);
        for (const std::string& name : files) WriteFileBytes(drive + name, "payload " + name);
    }
    InstallResult Install(std::vector<InstallEntry>& entries) {
        return InstallFrom(programDirectory, entries, 1);
    }
    // The engine's own format string with the disk number, so a test compares prompts by exact
    // text.
    std::string DiskPrompt(int disk) { return FormatString(kMsgInsertDisk, disk).str(); }
};

// What the user puts in the drive when asked for a disk (by its prompt's number).
void SwapDisksOnRequest(FloppyUpdate& update, std::vector<std::vector<std::string>> disksByNumber) {
    // update is captured by reference and must outlive the prompt; disksByNumber is copied because
    // the parameter ends with this call. Index 0 is never used. A prompt for disk n inserts
    // disksByNumber[n], and prompts with no matching number change nothing.
    update.prompt.onAsk = [&update, disksByNumber](const AskedMessage& m) {
        for (size_t disk = 1; disk < disksByNumber.size(); ++disk) {
            if (m.text == update.DiskPrompt(static_cast<int>(disk)))
                update.InsertDisk(disksByNumber[disk]);
        }
    };
}

// Disk 1 is already in the drive, so no prompt for it. DATA2A and DATA2B share disk 2 and cause a
// single prompt, so three disks give two prompts. Each prompt uses the confirm caption with OK and
// Cancel.
TEST(FloppyInstall, OnePromptPerDiskChange) {
    FloppyUpdate update;
    ASSERT_TRUE(update.floppy.ok());
    update.InsertDisk({"DATA1.lzh"});
    SwapDisksOnRequest(update, {{}, {"DATA1.lzh"}, {"DATA2A.lzh", "DATA2B.lzh"}, {"DATA3.lzh"}});
    std::vector<InstallEntry> entries = {Entry(1, 1, "DATA1"), Entry(2, 1, "DATA2A"),
                                         Entry(2, 1, "DATA2B"), Entry(3, 1, "DATA3")};
    EXPECT_EQ(update.Install(entries).outcome, InstallOutcome::Completed);
    EXPECT_EQ(update.prompt.Texts(),
              (std::vector<std::string>{update.DiskPrompt(2), update.DiskPrompt(3)}));
    for (const AskedMessage& m : update.prompt.asked) {
        EXPECT_EQ(m.caption, kCaptionConfirm);
        EXPECT_EQ(m.buttons, unsigned(MB_OKCANCEL));
    }
    ASSERT_EQ(update.archive.commands.size(), 4u);
    EXPECT_EQ(update.archive.commands[3], Command("A:DATA3", update.target));
}

// After disk 2, the entry MORE1 on disk 1 brings no prompt. The recording archive does not need
// the file on the drive, so three commands are still recorded.
TEST(FloppyInstall, GoingBackToDiskOneAsksNothing) {
    FloppyUpdate update;
    ASSERT_TRUE(update.floppy.ok());
    update.InsertDisk({"DATA1.lzh"});
    SwapDisksOnRequest(update, {{}, {}, {"DATA2.lzh"}});
    std::vector<InstallEntry> entries = {Entry(1, 1, "DATA1"), Entry(2, 1, "DATA2"),
                                         Entry(1, 1, "MORE1")};
    EXPECT_EQ(update.Install(entries).outcome, InstallOutcome::Completed);
    EXPECT_EQ(update.prompt.Texts(), std::vector<std::string>{update.DiskPrompt(2)});
    EXPECT_EQ(update.archive.commands.size(), 3u);
}

TEST(FloppyInstall, AskedAgainUntilTheDiskIsThere) {
    FloppyUpdate update;
    ASSERT_TRUE(update.floppy.ok());
    update.InsertDisk({"DATA1.lzh"});
    int asked = 0;
    // asked counts every prompt, and the disk is inserted only at the third. The same disk-2 text
    // then appears three times: after each OK the drive is checked again and the question repeats
    // while the disk is missing.
    update.prompt.onAsk = [&](const AskedMessage&) {
        // The user clicks OK twice before actually changing the disk.
        if (++asked == 3) update.InsertDisk({"DATA2.lzh"});
    };
    std::vector<InstallEntry> entries = {Entry(1, 1, "DATA1"), Entry(2, 1, "DATA2")};
    EXPECT_EQ(update.Install(entries).outcome, InstallOutcome::Completed);
    EXPECT_EQ(update.prompt.Texts(), std::vector<std::string>(3, update.DiskPrompt(2)));
    EXPECT_EQ(update.archive.commands.size(), 2u);
}

// Disk 2 is accepted because its first entry, the plain file MASTER21.DAT (kind 0), is present.
// The file is copied to the target with its bytes, and masterFileInstalled is set.
TEST(FloppyInstall, DiskStartingWithAPlainFileIsAcceptedByThatFile) {
    FloppyUpdate update;
    ASSERT_TRUE(update.floppy.ok());
    update.InsertDisk({"DATA1.lzh"});
    SwapDisksOnRequest(update, {{}, {}, {"MASTER21.DAT", "DATA2.lzh"}});
    std::vector<InstallEntry> entries = {Entry(1, 1, "DATA1"), Entry(2, 0, "MASTER21.DAT"),
                                         Entry(2, 1, "DATA2")};
    const InstallResult result = update.Install(entries);
    EXPECT_EQ(result.outcome, InstallOutcome::Completed);
    EXPECT_TRUE(result.masterFileInstalled);
    EXPECT_EQ(update.prompt.Texts(), std::vector<std::string>{update.DiskPrompt(2)});
    EXPECT_EQ(ReadFileBytes(update.target + "MASTER21.DAT"), "payload MASTER21.DAT");
}

// Install passes system index 1, so of START0 to START2 only START1 is extracted, as the second
// command shows. Only one prompt appears, so only the first scripted answer is used.
TEST(FloppyInstall, StartArchiveOnALaterDisk) {
    FloppyUpdate update;
    ASSERT_TRUE(update.floppy.ok());
    update.InsertDisk({"DATA1.lzh"});
    SwapDisksOnRequest(update, {{}, {}, {"START0.lzh", "START1.lzh", "START2.lzh"}});
    // A disk that is never accepted is asked for again; the third time the user gives up.
    update.prompt.answers = {IDOK, IDOK, IDCANCEL};
    std::vector<InstallEntry> entries = {Entry(1, 1, "DATA1"), Entry(2, 1, "START")};
    EXPECT_EQ(update.Install(entries).outcome, InstallOutcome::Completed);
    EXPECT_EQ(update.prompt.Texts(), std::vector<std::string>{update.DiskPrompt(2)});
    EXPECT_EQ(update.archive.commands,
              (std::vector<std::string>{Command("A:DATA1", update.target),
                                        Command("A:START1", update.target)}));
}

// An update without a start archive for this product is refused before its first entry is
// installed, wherever the start entry stands.
TEST(FloppyInstall, StartEntryWithoutEditionAfterOtherEntriesInstallsNothing) {
    FloppyUpdate update;
    ASSERT_TRUE(update.floppy.ok());
    update.InsertDisk({"DATA1.lzh", "README.TXT"});
    SwapDisksOnRequest(update, {{}, {}, {"START1.lzh"}});
    std::vector<InstallEntry> entries = {Entry(1, 1, "DATA1"), Entry(1, 0, "README.TXT", "new\\"),
                                         Entry(2, 1, "START")};
    // System index -1 gives no edition, so the run stops with kMsgNoSystemName under the
    // update-error caption. DATA1 and README.TXT come before the start entry, yet nothing is
    // extracted or copied, and the start entry keeps the name "START".
    const InstallResult result = update.InstallFrom(update.programDirectory, entries, -1);
    EXPECT_EQ(result.outcome, InstallOutcome::StopBack);
    EXPECT_EQ(update.prompt.Texts(), std::vector<std::string>{kMsgNoSystemName});
    EXPECT_EQ(update.prompt.asked[0].caption, kCaptionUpdateError);
    EXPECT_TRUE(update.archive.commands.empty());
    EXPECT_TRUE(ListFolder(update.target).empty());
    EXPECT_EQ(entries[2].strFile, "START");
}

// Cancel at the first disk-2 prompt gives StopClose, then an OK-only cancellation notice. Only
// DATA1 was extracted, so MORE1, which comes after DATA2, never runs.
TEST(FloppyInstall, CancelStopsTheUpdate) {
    FloppyUpdate update;
    ASSERT_TRUE(update.floppy.ok());
    update.InsertDisk({"DATA1.lzh"});
    update.prompt.answers = {IDCANCEL};
    std::vector<InstallEntry> entries = {Entry(1, 1, "DATA1"), Entry(2, 1, "DATA2"),
                                         Entry(1, 1, "MORE1")};
    EXPECT_EQ(update.Install(entries).outcome, InstallOutcome::StopClose);
    ASSERT_EQ(update.prompt.asked.size(), 2u);
    EXPECT_EQ(update.prompt.asked[1].text, kMsgCancelled);
    EXPECT_EQ(update.prompt.asked[1].caption, kCaptionConfirm);
    EXPECT_EQ(update.prompt.asked[1].buttons, unsigned(MB_OK));
    EXPECT_EQ(update.archive.commands.size(), 1u);
}

// The program directory is a folder on the floppy, and it still lies on a removable drive, so disk
// 2 is asked for; the disk contents sit under UPD\.
TEST(FloppyInstall, UpdateInAFolderOfTheFloppyStillAsksForDisks) {
    FloppyUpdate update;
    ASSERT_TRUE(update.floppy.ok());
    update.programDirectory = "A:\\UPD\\";
    update.InsertDisk({"UPD\\DATA1.lzh"});
    SwapDisksOnRequest(update, {{}, {}, {"UPD\\DATA2.lzh"}});
    std::vector<InstallEntry> entries = {Entry(1, 1, "DATA1"), Entry(2, 1, "DATA2")};
    EXPECT_EQ(update.Install(entries).outcome, InstallOutcome::Completed);
    EXPECT_EQ(update.prompt.Texts(), std::vector<std::string>{update.DiskPrompt(2)});
}

// A whole run started from A:, which is mapped onto the empty update folder, and cancelled at the
// disk-2 prompt. It still returns 1 and leaves the wait cursor depth at 0. No success message is
// shown, and the digitizer key the record asks for is never written.
TEST(FloppyInstall, RunCancelledAtADiskPromptClosesWithoutSuccess) {
    RunBench bench;
    WriteLines(bench.target + "vemora1.ini", {"[SYSTEM]", "TITLE=Pro"});
    bench.record.m_strSettingsFile = "vemora1.ini";
    bench.record.m_strDigitizer = "1";
    bench.record.m_entries = {Entry(1, 1, "DATA1"), Entry(2, 1, "DATA2")};
    ScopedDrive floppy('A', bench.updateFolder, DRIVE_REMOVABLE);
    ASSERT_TRUE(floppy.ok());
    RecordingArchive archive;
    bench.prompt.answers = {IDCANCEL};
    EXPECT_EQ(RunUpdate(bench.record, "A:", bench.prompt, archive), 1);
    EXPECT_EQ(WaitCursorDepth(), 0);
    EXPECT_EQ(bench.prompt.Texts(),
              (std::vector<std::string>{FormatString(kMsgInsertDisk, 2).str(), kMsgCancelled}));
    EXPECT_EQ(archive.commands, std::vector<std::string>{Command("A:DATA1", bench.target)});
    EXPECT_EQ(IniValue(bench.target + "vemora1.ini", "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ"), "<none>");
}

// Q: is mapped onto the temporary folder. "Q" alone is read as the drive root: when the file is
// found there the call returns 1 and rewrites the argument to "Q:\\". A file that is absent
// returns 0.
TEST(LocateSettingsFile, BareDriveLetterMeansTheDriveRoot) {
    TempDir root;
    ASSERT_TRUE(WriteLines(root / "vemora1.ini", {"[SYSTEM]"}));
    ScopedDrive disk('Q', root.path(), DRIVE_FIXED);
    ASSERT_TRUE(disk.ok());
    CString folder = "Q";
    EXPECT_EQ(LocateSettingsFile(folder, "vemora1.ini"), 1);
    EXPECT_EQ(folder, "Q:\\");
    CString other = "Q";
    EXPECT_EQ(LocateSettingsFile(other, "piroset1.ini"), 0);
}

}  // namespace
