// Mendor.exe /silent over a product whose file is read-only, updated by three updates in a row,
// and killed inside the extraction of a large member into a folder the update makes, then
// started again: each start finds the product whole and the last start updates it. Two runs at
// once (two wizards; an unattended run and a wizard), an undo killed part way, and an undo over a
// master the user edited since the update.
#include <gtest/gtest.h>

#include <cstdio>

#include "lzh/tests/test_encoder.h"
#include "res/resource.h"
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
                ? std::vector<std::string>{"1.sav", "journal.txt", "written.txt"}
                : std::vector<std::string>{"1.sav", "2.sav", "journal.txt", "written.txt"};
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

// --- Two runs at once, a killed undo and an undo over the user's later work -------------------

const char kMsgAnotherRunning[] =
    "この製品は他のｱｯﾌﾟﾃﾞｲﾄが更新中です。終了するまで待ってから、もう一度実行してください。";
const char kMsgDisk2[] = "2 枚目のｱｯﾌﾟﾃﾞｲﾄFDをｾｯﾄしてください。";
const char kMsgSuccess[] = "システムは正常に更新されました。";
const char kMsgConfirmUndo[] = "更新前の状態に戻します。よろしいですか？";
const char kMsgUndone[] = "更新前の状態に戻しました。";
const char kMsgUndoFinished[] =
    "前回の更新前に戻す処理が途中で終了していたため、続きを実行して製品を更新前の状態に戻しました。";
const char kMsgUndoChangedFiles[] =
    "次のﾌｧｲﾙは更新の後に変更されています。更新前の状態に戻すと、これらの変更は製品から無くなります。";

// Mendor.exe started without options, driven screen by screen.
struct Wizard {
    MendorProcess process;
    HWND previous = nullptr;

    bool Start(const std::string& program) {
        std::string error;
        const bool started = process.Start(program, &error);
        EXPECT_TRUE(started) << error;
        return started;
    }
    Shown Next() {
        Shown shown;
        EXPECT_TRUE(process.WaitForScreen(shown, kRunTimeoutMs, previous)) << "no screen came";
        previous = shown.window;
        return shown;
    }
    Shown Next(Screen expected) {
        const Shown shown = Next();
        EXPECT_EQ(ScreenName(shown.screen), std::string(ScreenName(expected)))
            << "caption: " << shown.caption << ", text: " << shown.text;
        return shown;
    }
    void Press(const Shown& shown, int button) {
        ASSERT_TRUE(shown.window);
        Click(shown.window, button);
        ASSERT_TRUE(WaitGone(shown.window, kRunTimeoutMs));
    }
    // The notice, then the folder step with the product's folder typed in (and "更新前に戻す"
    // ticked for an undo), then the confirm dialog, shown and not yet answered.
    Shown ToConfirm(const std::string& product, bool undo = false) {
        Press(Next(Screen::Notice), IDOK);
        const Shown folder = Next(Screen::Folder);
        SetItemText(folder.window, IDC_FOLDER_EDIT, product.substr(0, product.size() - 1));
        if (undo) {
            HWND check = GetDlgItem(folder.window, IDC_RESTORE_CHECK);
            EXPECT_TRUE(IsWindowVisible(check) && IsWindowEnabled(check));
            SendMessageA(check, BM_CLICK, 0, 0);
        }
        Press(folder, IDOK);
        return Next(Screen::Confirm);
    }
    // Answers a message box after checking its text.
    void Answer(const std::string& text, int button = IDOK) {
        const Shown box = Next(Screen::MessageBox);
        EXPECT_EQ(box.text, text);
        Press(box, button);
    }
    // From the folder step back to the notice, and out.
    void LeaveFromTheFolderStep() {
        Press(Next(Screen::Folder), IDC_BACK);
        Press(Next(Screen::Notice), IDCANCEL);
        EXPECT_TRUE(process.WaitForExit(kRunTimeoutMs));
    }
};

// The whole sample update (both disks, masters and settings) with Mendor.exe, in one folder,
// disk 2 in its DISK2 subfolder for an unattended run and beside disk 1's files for a wizard
// that asks for disk 2 and finds its files in its own folder.
void MakeSampleSet(const std::string& source) {
    RemoveTree(source);
    ASSERT_TRUE(CopyTree(Samples() + "disk2\\", source));
    ASSERT_TRUE(CopyTree(Samples() + "disk2\\", source + "DISK2\\"));
    ASSERT_TRUE(CopyTree(Samples() + "disk1\\", source));
    ASSERT_TRUE(CopyFileA(WindowsPath(MENDOR_EXE).c_str(), (source + "Mendor.exe").c_str(), FALSE));
}

// The product's files but its log, its lock and the folder of files kept aside by an undo.
TreeSnapshot ProductFiles(const std::string& product) {
    TreeSnapshot tree = Snapshot(product);
    tree.erase("Mendor.log");
    for (auto it = tree.begin(); it != tree.end();)
        it = it->first.rfind("mendor-kept", 0) == 0 ? tree.erase(it) : std::next(it);
    return tree;
}

// Two wizards started from the update floppy on one product: the first waits at its disk 2
// prompt, in the middle of its update; the second, confirmed then, is told another update is
// running and touches nothing; the first then completes.
TEST_F(JournalEndToEnd, TwoInteractiveRunsAtOnce) {
    const std::string floppyFolder = temp / "floppy\\";
    MakeDirs(floppyFolder);
    ASSERT_TRUE(InsertDisk(floppyFolder, Samples() + "disk1\\"));
    ASSERT_TRUE(CopyFileA(WindowsPath(MENDOR_EXE).c_str(), (floppyFolder + "Mendor.exe").c_str(),
                          FALSE));
    ScopedDrive floppy('A', floppyFolder, DRIVE_REMOVABLE);
    ASSERT_TRUE(floppy.ok());
    Wizard first, second;
    ASSERT_TRUE(first.Start("A:\\Mendor.exe"));
    first.Press(first.ToConfirm(product), IDOK);
    const Shown prompt = first.Next(Screen::MessageBox);
    EXPECT_EQ(prompt.text, kMsgDisk2);
    ASSERT_TRUE(FileExists(product + "mendor-journal\\run\\journal.txt"));
    const TreeSnapshot halfWay = ProductFiles(product);

    ASSERT_TRUE(second.Start("A:\\Mendor.exe"));
    second.Press(second.ToConfirm(product), IDOK);
    second.Answer(kMsgAnotherRunning);
    second.LeaveFromTheFolderStep();
    EXPECT_EQ(Differences(ProductFiles(product), halfWay), "");

    ASSERT_TRUE(InsertDisk(floppyFolder, Samples() + "disk2\\"));
    first.Press(prompt, IDOK);
    first.Answer(kMsgSuccess);
    EXPECT_TRUE(first.process.WaitForExit(kRunTimeoutMs));
    ExpectUpdated(product);
    EXPECT_FALSE(FileExists(product + "Mendor.lock"));
}

// An unattended run with a large update; a wizard confirmed while it extracts is told another
// update is running; the unattended run completes whole.
TEST_F(JournalEndToEnd, UnattendedLargeUpdateAndAWizardStartedDuringIt) {
    std::string data(96u << 20, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 2654435761u) >> 13);
    MakeUpdate("1,1,BIG,NEW\\\r\n", {{"BIG", Archive("BIG.DAT", data)}});
    Wizard wizard;
    ASSERT_TRUE(wizard.Start(source + "Mendor.exe"));
    const Shown confirm = wizard.ToConfirm(product);

    ASSERT_TRUE(Start());
    bool writing = false;
    for (DWORD waited = 0; !writing && waited < kRunTimeoutMs && mendor.Running(); waited += 5) {
        writing = !Temporaries(product + "NEW\\").empty();
        if (!writing) Sleep(5);
    }
    ASSERT_TRUE(writing) << "the extraction was not seen";
    wizard.Press(confirm, IDOK);
    // Told so only while the unattended run holds the product: the two ran at once. (On a fast
    // machine that run may have ended by the time the message is on the screen.)
    wizard.Answer(kMsgAnotherRunning);
    wizard.LeaveFromTheFolderStep();

    DWORD code = 999;
    EXPECT_TRUE(mendor.WaitForExit(kRunTimeoutMs, &code));
    EXPECT_EQ(code, 0u) << ReadFileBytes(product + "Mendor.log");
    EXPECT_EQ(ListFolder(product + "NEW"), std::vector<std::string>{"BIG.DAT"});
    EXPECT_TRUE(ReadFileBytes(product + "NEW\\BIG.DAT") == data);
    EXPECT_FALSE(FileExists(product + "mendor-journal\\run"));
    const std::string log = ReadFileBytes(product + "Mendor.log");
    EXPECT_EQ(log.find("前回のｱｯﾌﾟﾃﾞｲﾄが途中で終了していたため"), std::string::npos) << log;
}

// An update of many files into a new folder over the product's program, undone through the
// wizard and killed once the undo has begun: the next start (an unattended run of the same
// update) finishes the undo and says so, then updates; undoing that update gives the product as
// installed, byte for byte.
TEST_F(JournalEndToEnd, KilledDuringAnUndoThenStartedAgain) {
    std::vector<std::string> members;
    for (int i = 0; i < 1500; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "F%04d.DAT", i);
        members.push_back(lzh_testing::MakeEncodedMember("-lh0-", 1, name, std::string(name) + "\r\n"));
    }
    MakeUpdate("1,1,PROG\r\n1,1,MANY,MANY\\\r\n",
               {{"PROG", Archive("VEMORA5.EXE", "program 5.9")},
                {"MANY", lzh_testing::MakeArchive(members)}});
    const TreeSnapshot installed = ProductFiles(product);
    EXPECT_EQ(Run(), 0u) << ReadFileBytes(product + "Mendor.log");
    const TreeSnapshot updated = ProductFiles(product);
    ASSERT_NE(Differences(updated, installed), "");

    const std::string undo = product + "mendor-journal\\undo";
    Wizard wizard;
    ASSERT_TRUE(wizard.Start(source + "Mendor.exe"));
    wizard.Press(wizard.ToConfirm(product, true), IDOK);
    const Shown ask = wizard.Next(Screen::MessageBox);
    EXPECT_EQ(ask.text, kMsgConfirmUndo);
    Click(ask.window, IDOK);
    bool undoing = false;
    for (DWORD waited = 0; !undoing && waited < kRunTimeoutMs && wizard.process.Running();) {
        undoing = FileExists(undo + "\\journal.txt") && !FileExists(product + "MANY\\F1499.DAT");
        if (!undoing) {
            Sleep(1);
            ++waited;
        }
    }
    wizard.process.Terminate();
    ASSERT_TRUE(wizard.process.WaitForExit(10000));
    ASSERT_TRUE(undoing) << "the undo was not seen";
    ASSERT_TRUE(FileExists(undo)) << "the undo ended before the kill";
    // Part undone: the files of the new folder go first, the program comes back last.
    EXPECT_EQ(ReadFileBytes(product + "VEMORA5.EXE"), "program 5.9");

    EXPECT_EQ(Run(), 0u) << ReadFileBytes(product + "Mendor.log");
    const std::string log = ReadFileBytes(product + "Mendor.log");
    EXPECT_NE(log.find(kMsgUndoFinished), std::string::npos) << log;
    EXPECT_EQ(Differences(ProductFiles(product), updated), "");

    Wizard again;
    ASSERT_TRUE(again.Start(source + "Mendor.exe"));
    again.Press(again.ToConfirm(product, true), IDOK);
    again.Answer(kMsgConfirmUndo);
    again.Answer(kMsgUndone);
    EXPECT_TRUE(again.process.WaitForExit(kRunTimeoutMs));
    EXPECT_EQ(Differences(ProductFiles(product), installed), "");
}

// The whole sample update applied unattended, then the user adds a record to a material master
// the update converted: undo names the master and asks; いいえ changes nothing; はい keeps the
// edited master in the folder the question names and gives the product as installed.
TEST_F(JournalEndToEnd, UndoAfterTheUserEditedAMaster) {
    MakeSampleSet(source);
    const TreeSnapshot installed = ProductFiles(product);
    EXPECT_EQ(Run(), 0u) << ReadFileBytes(product + "Mendor.log");
    ExpectUpdated(product);
    const std::string master = product + "MASTER\\1\\zai001-3.mst";
    const std::string edited = ReadFileBytes(master) + "4004000001070A000777ﾕｰｻﾞ追加\r\n";
    ASSERT_TRUE(WriteFileBytes(master, edited));
    const TreeSnapshot withTheEdit = ProductFiles(product);

    std::string kept;
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        Wizard wizard;
        ASSERT_TRUE(wizard.Start(source + "Mendor.exe"));
        wizard.Press(wizard.ToConfirm(product, true), IDOK);
        wizard.Answer(kMsgConfirmUndo);
        const Shown question = wizard.Next(Screen::MessageBox);
        EXPECT_EQ(question.text.find(kMsgUndoChangedFiles), 0u) << question.text;
        EXPECT_NE(question.text.find(master), std::string::npos) << question.text;
        const size_t at = question.text.find(product + "mendor-kept\\");
        ASSERT_NE(at, std::string::npos) << question.text;
        kept = question.text.substr(at, question.text.find(' ', at) - at);
        wizard.Press(question, answer);
        if (answer == IDNO) {
            wizard.LeaveFromTheFolderStep();
            EXPECT_EQ(Differences(ProductFiles(product), withTheEdit), "");
            EXPECT_FALSE(FileExists(kept));
            continue;
        }
        wizard.Answer(kMsgUndone);
        EXPECT_TRUE(wizard.process.WaitForExit(kRunTimeoutMs));
    }
    EXPECT_EQ(Differences(ProductFiles(product), installed), "");
    EXPECT_EQ(ReadFileBytes(kept + "MASTER\\1\\zai001-3.mst"), edited);
    EXPECT_EQ(ListFolder(kept), std::vector<std::string>{"MASTER"});
}

}  // namespace
