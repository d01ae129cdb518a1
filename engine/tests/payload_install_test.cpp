/*
 * Drives InstallEntries over lists of entries, where an entry with a second argument of 1 is
 * handed to the archive library as an extraction command and one with 0 is copied into the product
 * folder as a plain file. HardDiskUpdate adds an update folder to InstallBench so every disk is
 * found in one place without a prompt, while FolderPerDisk maps disk numbers to folders and
 * records each lookup. Each test checks the outcome and cause in InstallResult, the commands the
 * fake archive recorded, the prompts shown and the files left in the target.
 */
#include "engine/payload_install.h"

#include <gtest/gtest.h>

#include "engine/engine_messages.h"
#include "engine/tests/engine_test_support.h"
#include "engine/win32_files.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

// An update folder on the hard disk and a product folder, both on C:.
struct HardDiskUpdate : InstallBench {
    // The trailing backslash lets file names be appended directly when building source paths and
    // expected commands.
    std::string updateFolder = root / "UPD\\";

    // The folder must exist before a test writes source files into it.
    HardDiskUpdate() { MakeDirs(updateFolder); }
    // systemIndex is the edition number appended to a START archive; tests pass -1 for a product
    // with no edition.
    InstallResult Install(std::vector<InstallEntry>& entries, int systemIndex = 1) {
        return InstallFrom(updateFolder.c_str(), entries, systemIndex);
    }
};

// Entries on disks 1, 2, 2 and 3 all complete without a prompt because every disk resolves to the
// one update folder; the library is prepared once for the whole run, and the subfolder "prog"
// becomes the destination of DATA2A's command only.
TEST(InstallEntries, FromAHardDiskEveryDiskIsThereWithoutAPrompt) {
    HardDiskUpdate update;
    std::vector<InstallEntry> entries = {Entry(1, 1, "DATA1"), Entry(2, 1, "DATA2A", "prog"),
                                         Entry(2, 1, "DATA2B"), Entry(3, 1, "DATA3")};
    const InstallResult result = update.Install(entries);
    EXPECT_EQ(result.outcome, InstallOutcome::Completed);
    EXPECT_TRUE(update.prompt.asked.empty());
    EXPECT_EQ(update.archive.prepared, 1);
    const std::vector<std::string> expected = {
        Command(update.updateFolder + "DATA1", update.target),
        Command(update.updateFolder + "DATA2A", update.target + "prog"),
        Command(update.updateFolder + "DATA2B", update.target),
        Command(update.updateFolder + "DATA3", update.target)};
    EXPECT_EQ(update.archive.commands, expected);
    // The subfolder is made before anything goes into it.
    EXPECT_TRUE(FileExists(update.target + "prog"));
}

// The edition number is appended to START, so index 12 gives START12, and entries[0].strFile is
// rewritten to that name as well as the command using it.
TEST(InstallEntries, StartArchiveTakesTheEditionNumber) {
    for (int index : {0, 12, 99}) {
        SCOPED_TRACE(index);
        HardDiskUpdate update;
        std::vector<InstallEntry> entries = {Entry(1, 1, "START")};
        EXPECT_EQ(update.Install(entries, index).outcome, InstallOutcome::Completed);
        const std::string name = "START" + std::to_string(index);
        EXPECT_EQ(update.archive.commands,
                  std::vector<std::string>{Command(update.updateFolder + name, update.target)});
        EXPECT_EQ(entries[0].strFile, name.c_str());
    }
}

// With -1 there is no edition name: the run goes back (StopBack) with one OK-only error prompt, no
// command and an empty target even for README.TXT and DATA, and strFile stays START, so the check
// comes before any entry is installed.
TEST(InstallEntries, StartArchiveWithoutAnEditionGoesBackWithNothingInstalled) {
    HardDiskUpdate update;
    ASSERT_TRUE(WriteFileBytes(update.updateFolder + "README.TXT", "x"));
    std::vector<InstallEntry> entries = {Entry(1, 1, "START"), Entry(1, 0, "README.TXT"),
                                         Entry(1, 1, "DATA")};
    EXPECT_EQ(update.Install(entries, -1).outcome, InstallOutcome::StopBack);
    ASSERT_EQ(update.prompt.asked.size(), 1u);
    EXPECT_EQ(update.prompt.asked[0].text, kMsgNoSystemName);
    EXPECT_EQ(update.prompt.asked[0].caption, kCaptionUpdateError);
    EXPECT_EQ(update.prompt.asked[0].buttons, unsigned(MB_OK));
    EXPECT_TRUE(update.archive.commands.empty());
    EXPECT_TRUE(ListFolder(update.target).empty());
    EXPECT_EQ(entries[0].strFile, "START");
}

// STARTER and RESTART contain START but are not it, so even with -1 both are extracted under their
// own names and nothing is asked.
TEST(InstallEntries, OnlyTheBaseNameStartIsAStartArchive) {
    HardDiskUpdate update;
    std::vector<InstallEntry> entries = {Entry(1, 1, "STARTER"), Entry(1, 1, "RESTART")};
    EXPECT_EQ(update.Install(entries, -1).outcome, InstallOutcome::Completed);
    EXPECT_EQ(update.archive.commands.size(), 2u);
    EXPECT_TRUE(update.prompt.asked.empty());
}

struct MasterCase {
    const char* file;
    bool flag;
};

// The cases fit a name that begins with MASTER21: MASTER21, MASTER21.DAT and MASTER21X.MST set the
// flag, while MASTER2, MASTER12 and XMASTER21 do not.
TEST(InstallEntries, MasterFileFlagFollowsTheMaster21Set) {
    const MasterCase cases[] = {
        {"MASTER21.DAT", true}, {"MASTER21", true},      {"MASTER21X.MST", true},
        {"MASTER2.DAT", false}, {"MASTER12.DAT", false}, {"XMASTER21.DAT", false},
    };
    for (const MasterCase& c : cases) {
        SCOPED_TRACE(c.file);
        HardDiskUpdate update;
        ASSERT_TRUE(WriteFileBytes(update.updateFolder + c.file, "m"));
        std::vector<InstallEntry> entries = {Entry(1, 0, c.file)};
        const InstallResult result = update.Install(entries);
        EXPECT_EQ(result.outcome, InstallOutcome::Completed);
        EXPECT_EQ(result.masterFileInstalled, c.flag);
    }
}

// The source is lower-case and read-only; the entry names README.TXT, so the copy finds it by a
// case-insensitive name, lands under the upper-case name with read-only cleared, and in sub
// replaces the older copy.
TEST(InstallEntries, PlainFileArrivesWritableUnderItsUpperCasedName) {
    HardDiskUpdate update;
    const std::string source = update.updateFolder + "readme.txt";
    ASSERT_TRUE(WriteFileBytes(source, "notes\r\n"));
    ASSERT_TRUE(SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_READONLY));
    // An older copy in the product is replaced.
    ASSERT_TRUE(WriteFileBytes(update.target + "sub\\README.TXT", "old"));
    std::vector<InstallEntry> entries = {Entry(1, 0, "README.TXT"),
                                         Entry(1, 0, "README.TXT", "sub\\")};
    EXPECT_EQ(update.Install(entries).outcome, InstallOutcome::Completed);
    // The run's journal stays beside the product until the whole run completes.
    EXPECT_EQ(ListFolder(update.target),
              (std::vector<std::string>{"README.TXT", "mendor-journal", "sub"}));
    EXPECT_EQ(ListFolder(update.target + "sub"), std::vector<std::string>{"README.TXT"});
    for (const std::string& folder : {update.target, update.target + "sub\\"}) {
        EXPECT_EQ(ReadFileBytes(folder + "README.TXT"), "notes\r\n");
        EXPECT_EQ(GetFileAttributesA((folder + "README.TXT").c_str()) & FILE_ATTRIBUTE_READONLY,
                  0u);
    }
    EXPECT_TRUE(update.prompt.asked.empty());
}

// Entries run in order and stop at the first failure: the missing copy ends the run with StopClose
// and a message naming the target path, so DATA after it is never extracted.
TEST(InstallEntries, FailingCopyStopsWithTheTargetNamed) {
    HardDiskUpdate update;
    std::vector<InstallEntry> entries = {Entry(1, 0, "MISSING.DAT"), Entry(1, 1, "DATA")};
    EXPECT_EQ(update.Install(entries).outcome, InstallOutcome::StopClose);
    EXPECT_EQ(update.prompt.Texts(),
              std::vector<std::string>{update.target + "MISSING.DATの更新に失敗しました。"});
    EXPECT_EQ(update.prompt.asked[0].caption, kCaptionConfirm);
    EXPECT_TRUE(update.archive.commands.empty());
}

// The failing command is itself recorded, hence two commands; the library's text is shown
// unchanged and LAST.DAT, after the failure, is never copied.
TEST(InstallEntries, FailingExtractionStopsWithTheLibrarysMessage) {
    HardDiskUpdate update;
    ASSERT_TRUE(WriteFileBytes(update.updateFolder + "LAST.DAT", "x"));
    update.archive.failWhen = "DATA2";
    update.archive.failMessage = "DATA2.lzh が壊れています";
    std::vector<InstallEntry> entries = {Entry(1, 1, "DATA1"), Entry(1, 1, "DATA2"),
                                         Entry(1, 0, "LAST.DAT")};
    EXPECT_EQ(update.Install(entries).outcome, InstallOutcome::StopClose);
    EXPECT_EQ(update.archive.commands.size(), 2u);
    ASSERT_EQ(update.prompt.asked.size(), 1u);
    EXPECT_EQ(update.prompt.asked[0].text, "DATA2.lzh が壊れています");
    EXPECT_EQ(update.prompt.asked[0].caption, kCaptionConfirm);
    EXPECT_FALSE(FileExists(update.target + "LAST.DAT"));

    // A failure without a text of the library's own still names the archive.
    HardDiskUpdate silent;
    silent.archive.failWhen = "DATA";
    silent.archive.failMessage = "";
    std::vector<InstallEntry> one = {Entry(1, 1, "DATA")};
    EXPECT_EQ(silent.Install(one).outcome, InstallOutcome::StopClose);
    // Without library text the message names the archive as its update-folder path with .lzh
    // appended.
    EXPECT_EQ(silent.prompt.Texts(),
              std::vector<std::string>{silent.updateFolder + "DATA.lzhの更新に失敗しました。"});
}

// A 120-character name and a 150-character folder reach the command unshortened.
TEST(InstallEntries, LongNamesAndFoldersGoIntoTheCommandWhole) {
    HardDiskUpdate update;
    const std::string longName(120, 'N');
    const std::string longFolder(150, 'f');
    std::vector<InstallEntry> entries = {Entry(1, 1, longName.c_str(), longFolder.c_str())};
    EXPECT_EQ(update.Install(entries).outcome, InstallOutcome::Completed);
    EXPECT_EQ(update.archive.commands,
              std::vector<std::string>{
                  Command(update.updateFolder + longName, update.target + longFolder)});
}

}  // namespace

// A set copied to one medium: each disk's folder as a stand-in names it, or none.
class FolderPerDisk : public DiskFolders {
  public:
    // Each lookup is logged as "disk name"; only a mapped disk fills folder and returns true, and
    // false is what the install treats as a missing disk.
    bool Find(int disk, const CString& fileName, CString& folder) override {
        asked.push_back(std::to_string(disk) + " " + fileName.str());
        const auto found = folders.find(disk);
        if (found == folders.end()) return false;
        folder = found->second.c_str();
        return true;
    }
    std::map<int, std::string> folders;
    std::vector<std::string> asked;
};

// Every change of disk, back to disk 1 as well, is asked for and read from the disk's folder;
// a disk with no folder ends the run as a missing file, with what was written put back.
TEST(InstallEntries, DiskFoldersNameTheFolderOfEachDisk) {
    HardDiskUpdate update;
    const std::string disk2 = update.updateFolder + "DISK2\\";
    FolderPerDisk disks;
    disks.folders = {{1, update.updateFolder}, {2, disk2}};
    InstallSource source;
    source.programDirectory = update.updateFolder.c_str();
    source.windowsDirectory = WindowsDirectory();
    source.diskFolders = &disks;
    ASSERT_TRUE(WriteFileBytes(disk2 + "NOTE.TXT", "from disk 2"));
    std::vector<InstallEntry> entries = {Entry(1, 1, "DATA1"), Entry(2, 1, "DATA2"),
                                         Entry(2, 0, "NOTE.TXT"), Entry(1, 1, "DATA1B")};
    InstallResult result = InstallEntries(entries, source, update.target.c_str(), 1,
                                          update.prompt, update.archive, update.journal);
    EXPECT_EQ(result.outcome, InstallOutcome::Completed);
    // Only changes of disk are looked up: DATA1 on the starting disk is not, NOTE.TXT shares disk
    // 2 with DATA2, and the return to disk 1 for DATA1B is asked again; lookups name the archive
    // with .lzh.
    EXPECT_EQ(disks.asked, (std::vector<std::string>{"2 DATA2.lzh", "1 DATA1B.lzh"}));
    ASSERT_EQ(update.prompt.asked.size(), 2u);
    // The first prompt asks for disk 2 with OK and Cancel.
    EXPECT_EQ(update.prompt.asked[0].text, FormatString(kMsgInsertDisk, 2).str());
    EXPECT_EQ(update.prompt.asked[0].buttons, unsigned(MB_OKCANCEL));
    const std::vector<std::string> expected = {
        Command(update.updateFolder + "DATA1", update.target),
        Command(disk2 + "DATA2", update.target),
        Command(update.updateFolder + "DATA1B", update.target)};
    EXPECT_EQ(update.archive.commands, expected);
    EXPECT_EQ(ReadFileBytes(update.target + "NOTE.TXT"), "from disk 2");

    // Disk 2 is not mapped: NOTE.TXT is copied first, then the lookup for DATA2 fails, the user
    // sees the insert prompt then kMsgCancelled, the cause is FileMissing, and the copied NOTE.TXT
    // is gone again.
    HardDiskUpdate missing;
    disks.folders = {{1, missing.updateFolder}};
    disks.asked.clear();
    source.programDirectory = missing.updateFolder.c_str();
    ASSERT_TRUE(WriteFileBytes(missing.updateFolder + "NOTE.TXT", "from disk 1"));
    entries = {Entry(1, 0, "NOTE.TXT"), Entry(2, 1, "DATA2")};
    result = InstallEntries(entries, source, missing.target.c_str(), 1, missing.prompt,
                            missing.archive, missing.journal);
    EXPECT_EQ(result.outcome, InstallOutcome::StopClose);
    EXPECT_EQ(result.cause, RunOutcome::FileMissing);
    EXPECT_EQ(missing.prompt.Texts(), (std::vector<std::string>{FormatString(kMsgInsertDisk, 2).str(),
                                                                kMsgCancelled}));
    EXPECT_TRUE(missing.archive.commands.empty());
    EXPECT_FALSE(FileExists(missing.target + "NOTE.TXT"));
}

// An archive member named as Mendor's log or lock, going into the product folder's top level,
// refuses the update before any file of the disk is written, naming the entry's line; the same
// name in a subfolder is an ordinary file.
TEST(InstallEntries, MemberOnMendorsOwnFilesIsRefusedBeforeAnythingIsWritten) {
    const struct {
        const char* member;
        const char* subfolder;
        bool refused;
    } cases[] = {
        {"MENDOR.LOG", "", true},
        {"mendor.lock", "", true},
        {"Mendor.log.1", ".\\", true},
        {"MENDOR.LOG", "LOG\\", false},
        {"README.TXT", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.subfolder);
        HardDiskUpdate update;
        ASSERT_TRUE(WriteFileBytes(update.updateFolder + "FIRST.TXT", "first"));
        // The fake archive lists A.DAT and the case's member for DATA.lzh; a subfolder of "" or
        // ".\\" both mean the product folder's top level, while "LOG\\" puts the member below it.
        update.archive.listings["DATA.lzh"] = {"A.DAT", c.member};
        std::vector<InstallEntry> entries = {Entry(1, 0, "FIRST.TXT"),
                                             Entry(1, 1, "DATA", c.subfolder)};
        // The line number given here is the one kMsgBadEntryLine must show.
        entries[1].nLine = 43;
        const InstallResult result = update.Install(entries);
        if (!c.refused) {
            EXPECT_EQ(result.outcome, InstallOutcome::Completed);
            continue;
        }
        EXPECT_EQ(result.outcome, InstallOutcome::StopClose);
        EXPECT_EQ(result.cause, RunOutcome::DescriptionRefused);
        ASSERT_EQ(update.prompt.Texts(),
                  std::vector<std::string>{FormatString(kMsgBadEntryLine, 43).str()});
        EXPECT_EQ(update.prompt.asked[0].caption, kCaptionError);
        EXPECT_TRUE(update.archive.commands.empty());
        // FIRST.TXT comes before the archive entry yet is absent, so the member check runs before
        // any file of the disk is written.
        EXPECT_FALSE(FileExists(update.target + "FIRST.TXT"));
    }
}
