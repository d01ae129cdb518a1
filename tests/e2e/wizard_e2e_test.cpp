// Mendor.exe from start to end, driven from another process as a user would: started from the
// update floppy in drive A:, the installed product on drive P:, its uninstall entry in the
// registry. Every screen met is saved as a picture under the build tree's tests/e2e/screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "lzh/tests/test_encoder.h"
#include "res/resource.h"
#include "tests/e2e/manifest_sets.h"
#include "tests/e2e/sample_product.h"
#include "tests/e2e/wizard_driver.h"
#include "tests/support/test_support.h"

using namespace testing_support;
using namespace wizard_driver;
using namespace sample_product;

namespace {

constexpr DWORD kStepTimeoutMs = 180000;

const char kTitle[] = "ベモラ5 アップデート";
const char kProduct[] = "P:\\Vemora5\\";
const char kMsgDisk2[] = "2 枚目のｱｯﾌﾟﾃﾞｲﾄFDをｾｯﾄしてください。";
const char kMsgSuccess[] = "システムは正常に更新されました。";
const char kMsgCancelled[] = "ｱｯﾌﾟﾃﾞｲﾄを取消しました。";
const char kMsgWrongFolder[] = "ｲﾝｽﾄｰﾙ先ﾌｫﾙﾀﾞが正しくないと思われます。";
const char kMsgConfirmUndo[] = "更新前の状態に戻します。よろしいですか？";
const char kMsgUndone[] = "更新前の状態に戻しました。";
const char kMsgRecovered[] =
    "前回のｱｯﾌﾟﾃﾞｲﾄが途中で終了していたため、製品を更新前の状態に戻しました。";
const char kMsgConfirmCancel[] =
    "ｱｯﾌﾟﾃﾞｲﾄを取消して、製品を更新前の状態に戻します。よろしいですか？";
const char kRestoring[] = "更新前に戻しています";

// WM_QUERYENDSESSION sent to the window from a thread of its own, as the system sends it at the
// end of the session: the answer comes once the program has asked its user.
class EndSessionQuery {
  public:
    explicit EndSessionQuery(HWND window)
        : m_window(window), m_thread(::CreateThread(nullptr, 0, Send, this, 0, nullptr)) {}
    ~EndSessionQuery() {
        Wait();
        if (m_thread) ::CloseHandle(m_thread);
    }
    // The window's answer (0: the session must not end), or -1 when none came.
    long long Answer() {
        Wait();
        return m_answered ? static_cast<long long>(m_answer) : -1;
    }

  private:
    void Wait() {
        if (m_thread) ::WaitForSingleObject(m_thread, kStepTimeoutMs);
    }
    static DWORD WINAPI Send(void* param) {
        auto* query = static_cast<EndSessionQuery*>(param);
        query->m_answered = ::SendMessageTimeoutA(query->m_window, WM_QUERYENDSESSION, 0, 0,
                                                  SMTO_NORMAL, kStepTimeoutMs, &query->m_answer);
        return 0;
    }
    HWND m_window;
    DWORD_PTR m_answer = 1;
    LRESULT m_answered = 0;
    HANDLE m_thread;
};

// Folder names as Windows compares them: the drive letter's case depends on how the folder
// was reached (typed, proposed or browsed to).
bool SameFolder(const std::string& a, const std::string& b) {
    return a.size() == b.size() && lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// A fresh machine for each test: the sample product installed on P:, disk 1 of the sample
// update in the floppy drive A: with Mendor.exe on it, and (on request) the product's
// uninstall entry.
struct WizardEndToEnd : ::testing::Test {
    TempDir temp;
    std::string floppyFolder = temp / "floppy\\";
    std::string diskFolder = temp / "hd\\";
    std::string product = kProduct;
    std::unique_ptr<ScopedDrive> floppy, disk;
    MendorProcess mendor;
    std::string screenshots;
    int shot = 0;
    HWND previous = nullptr;

    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        screenshots = WindowsPath(E2E_SCREENSHOTS) + info->name() + "\\";
        RemoveTree(screenshots);
        MakeDirs(screenshots);
        RemoveUninstall();

        MakeDirs(floppyFolder);
        MakeDirs(diskFolder);
        ASSERT_TRUE(InsertDisk(floppyFolder, Samples() + "disk1\\"));
        ASSERT_TRUE(CopyFileA(WindowsPath(MENDOR_EXE).c_str(),
                              (floppyFolder + "Mendor.exe").c_str(), FALSE));
        floppy = std::make_unique<ScopedDrive>('A', floppyFolder, DRIVE_REMOVABLE);
        disk = std::make_unique<ScopedDrive>('P', diskFolder, DRIVE_FIXED);
        ASSERT_TRUE(floppy->ok() && disk->ok());
        ASSERT_EQ(GetDriveTypeA("A:\\"), static_cast<UINT>(DRIVE_REMOVABLE));
        ASSERT_TRUE(Install(product));
    }

    void TearDown() override {
        mendor.Terminate();
        RemoveUninstall();
    }

    void RegisterUninstall(const std::string& command) {
        ASSERT_TRUE(sample_product::RegisterUninstall(command));
    }

    // Every file and folder of the product but Mendor's log, which keeps what each run did.
    TreeSnapshot ProductFiles() const {
        TreeSnapshot tree = Snapshot(product);
        tree.erase("Mendor.log");
        return tree;
    }

    // Disk 1 with Mendor.exe back in the floppy drive, for another start.
    void InsertDiskOneAgain() {
        ASSERT_TRUE(InsertDisk(floppyFolder, Samples() + "disk1\\"));
        ASSERT_TRUE(CopyFileA(WindowsPath(MENDOR_EXE).c_str(),
                              (floppyFolder + "Mendor.exe").c_str(), FALSE));
    }

    void StartFromFloppy(const std::string& arguments = "") {
        previous = nullptr;
        std::string error;
        ASSERT_TRUE(mendor.Start("A:\\Mendor.exe", &error, arguments)) << error;
    }

    // Waits for the next screen, checks what it is and saves a picture of it.
    Shown Next(Screen expected) {
        Shown shown;
        const bool came = mendor.WaitForScreen(shown, kStepTimeoutMs, previous);
        EXPECT_TRUE(came) << "no " << ScreenName(expected) << " screen came";
        if (!came) return shown;
        previous = shown.window;
        char name[64];
        snprintf(name, sizeof name, "%02d-%s.bmp", ++shot, ScreenName(shown.screen));
        EXPECT_TRUE(SaveScreen(screenshots + name)) << name;
        EXPECT_EQ(ScreenName(shown.screen), std::string(ScreenName(expected)))
            << "caption: " << shown.caption << ", text: " << shown.text;
        return shown;
    }

    void Press(const Shown& shown, int button) {
        ASSERT_TRUE(shown.window);
        Click(shown.window, button);
        ASSERT_TRUE(WaitGone(shown.window, kStepTimeoutMs));
    }

    // Answers a message box after checking its text and caption.
    void Answer(const char* text, const char* caption, int button = IDOK) {
        const Shown box = Next(Screen::MessageBox);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, caption);
        Press(box, button);
    }

    void ExpectEnded() {
        DWORD code = 0;
        EXPECT_TRUE(mendor.WaitForExit(kStepTimeoutMs, &code)) << "Mendor.exe still runs";
    }

    // The notice with "開始", and the folder dialog with what it proposes.
    Shown ToFolderStep() {
        const Shown notice = Next(Screen::Notice);
        Press(notice, IDOK);
        return Next(Screen::Folder);
    }

    // From the confirm dialog for the product on P: to the end of a whole update.
    void ConfirmAndInstallBothDisks(const Shown& confirm) {
        EXPECT_PRED2(SameFolder, confirm.text, "P:\\Vemora5");
        Press(confirm, IDOK);
        const Shown prompt = Next(Screen::MessageBox);
        EXPECT_EQ(prompt.text, kMsgDisk2);
        EXPECT_EQ(prompt.caption, "確認");
        ASSERT_TRUE(InsertDisk(floppyFolder, Samples() + "disk2\\"));
        Press(prompt, IDOK);
        Answer(kMsgSuccess, "確認");
        ExpectEnded();
    }

    // Started with the product's uninstall entry, through the notice and the folder it
    // proposes, up to the confirm step.
    Shown ToConfirmStepOfTheProposedFolder() {
        RegisterUninstall("C:\\WINDOWS\\UNINST.EXE -fP:\\Vemora5\\DEL.LOG");
        StartFromFloppy();
        Press(ToFolderStep(), IDOK);
        return Next(Screen::Confirm);
    }

    // The progress panel window of the running program.
    HWND PanelWindow() {
        HWND view = ::GetWindow(mendor.MainFrame(), GW_CHILD);
        return view ? ::GetDlgItem(view, IDC_PROGRESS_PANEL) : nullptr;
    }

    // An unattended run of an update with one archive of 48 MB after disk 1's entries, killed
    // while the library writes it: the product holds disk 1's files and the journal of a run
    // that never completed. Disk 1 is then back in the drive as it was.
    void KillARunPartWay() {
        AddBigArchives(1, 48u << 20, 0);
        StartFromFloppy("/silent /dir=P:\\Vemora5");
        const std::string made = product + "BIG\\";
        bool writing = false;
        for (DWORD start = GetTickCount(); !writing && GetTickCount() - start < kStepTimeoutMs &&
                                           mendor.Running();) {
            for (const std::string& name : ListFolder(made)) writing = writing || name.rfind("~lz", 0) == 0;
            if (!writing) Sleep(5);
        }
        ASSERT_TRUE(writing) << "the extraction was not seen";
        mendor.Terminate();
        ASSERT_TRUE(mendor.WaitForExit(10000));
        ASSERT_NE(ReadFileBytes(product + "VEMORA5.EXE"), SampleFile("product\\VEMORA5.EXE"));
        ASSERT_TRUE(FileExists(product + "mendor-journal\\run"));
        InsertDiskOneAgain();
    }

    // Disk 1 gets `count` more archives, installed into BIG\ after disk 1's own entries: each
    // with one member of `bytes` (BIGnn.DAT) and `smallFiles` members of 2 KB (Snn-mmm.DAT),
    // as an update of many files has them.
    void AddBigArchives(int count, size_t bytes, int smallFiles) {
        std::string data(bytes, '\0');
        for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>((i * 2654435761u) >> 13);
        const std::string small = data.substr(0, 2048);
        std::string lines;
        for (int i = 1; i <= count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "BIG%02d", i);
            std::vector<std::string> members = {
                lzh_testing::MakeEncodedMember("-lh0-", 1, std::string(name) + ".DAT", data)};
            for (int m = 1; m <= smallFiles; ++m) {
                char member[32];
                std::snprintf(member, sizeof member, "S%02d-%03d.DAT", i, m);
                members.push_back(lzh_testing::MakeEncodedMember("-lh0-", 1, member, small));
            }
            ASSERT_TRUE(
                WriteFileBytes(floppyFolder + name + ".lzh", lzh_testing::MakeArchive(members)));
            lines += std::string("1,1,") + name + ",BIG\\\r\n";
        }
        const std::string info = floppyFolder + "info.txt";
        std::string text = ReadFileBytes(info);
        const std::string after = "1,2,README.TXT\r\n";
        const size_t at = text.find(after);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + after.size(), lines);
        SetFileAttributesA(info.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(WriteFileBytes(info, text));
    }
};

// The road of a typical update: the folder proposed from the uninstall entry, two disks.
TEST_F(WizardEndToEnd, TypicalUpdateFromTheTwoDiskSet) {
    RegisterUninstall("C:\\WINDOWS\\UNINST.EXE -fP:\\Vemora5\\DEL.LOG");
    StartFromFloppy();

    const Shown notice = Next(Screen::Notice);
    EXPECT_EQ(notice.caption, "マスタ調整機能付");
    EXPECT_EQ(notice.text.rfind("ベモラ5 を Ver.5.1 に更新します。\r\n更新の前に、", 0), 0u)
        << notice.text;
    EXPECT_NE(notice.text.find("\r\n\r\n更新内容\r\n・プログラムの修正\r\n"), std::string::npos);
    EXPECT_EQ(notice.text.find('\t'), std::string::npos);
    EXPECT_EQ(ItemText(notice.window, IDOK), "開始");
    EXPECT_EQ(ItemText(notice.window, IDCANCEL), "取消");
    HWND frame = mendor.MainFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(WindowText(frame), kTitle);
    EXPECT_TRUE(IsZoomed(frame));
    Press(notice, IDOK);

    const Shown folder = Next(Screen::Folder);
    EXPECT_EQ(folder.caption, "アップデート");
    EXPECT_EQ(folder.text,
              "ベモラ5 がインストールされているフォルダを\r\n指定して「次へ」を押してください。");
    EXPECT_EQ(ItemText(folder.window, IDC_FOLDER_EDIT), "P:\\Vemora5");
    EXPECT_EQ(ItemText(folder.window, IDOK), "次へ");
    EXPECT_EQ(ItemText(folder.window, IDC_BACK), "戻る");
    Press(folder, IDOK);

    const Shown confirm = Next(Screen::Confirm);
    EXPECT_EQ(confirm.caption, "アップデート");
    EXPECT_EQ(ItemText(confirm.window, IDOK), "更新");
    EXPECT_EQ(ItemText(confirm.window, IDCANCEL), "戻る");
    ConfirmAndInstallBothDisks(confirm);
    ExpectUpdated(product);
    EXPECT_EQ(ListFolder(screenshots).size(), 5u);
}

// The wizard takes no options: any argument is named in a message box, the program ends with
// the bad-option code and the wizard never starts; /silent is what runs unattended.
TEST_F(WizardEndToEnd, RefusesAnyArgument) {
    for (const char* arguments : {"/dir=P:\\Vemora5", "/help", "C:\\UPD"}) {
        SCOPED_TRACE(arguments);
        StartFromFloppy(arguments);
        const Shown box = Next(Screen::MessageBox);
        EXPECT_EQ(box.text, std::string("Mendor.exe はｵﾌﾟｼｮﾝを指定せずに起動してください(指定された引数: ") +
                                arguments + ")。\n無人で更新するときは /silent を指定します。");
        EXPECT_FALSE(mendor.MainFrame());
        Press(box, IDOK);
        DWORD code = 0;
        EXPECT_TRUE(mendor.WaitForExit(kStepTimeoutMs, &code));
        EXPECT_EQ(code, 1u);
    }
    ExpectUnchanged(product);
}

// "取消" on the notice ends the program; nothing is touched.
TEST_F(WizardEndToEnd, CancelAtTheNotice) {
    StartFromFloppy();
    const Shown notice = Next(Screen::Notice);
    Press(notice, IDCANCEL);
    ExpectEnded();
    ExpectUnchanged(product);
}

// "戻る" from the folder step shows the notice again; "戻る" from the confirm step shows the
// folder step again, where the uninstall entry's folder replaces the one confirmed before.
TEST_F(WizardEndToEnd, EscapeInTheFolderStepGoesBackToTheNotice) {
    StartFromFloppy();
    Press(Next(Screen::Notice), IDOK);
    const Shown folder = Next(Screen::Folder);
    // The folder dialog has no cancel button; the Escape key reaches it from the dialog manager
    // as IDCANCEL, and must not leave the user without a dialog.
    ::PostMessageA(folder.window, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitGone(folder.window, kStepTimeoutMs));
    Press(Next(Screen::Notice), IDCANCEL);
    ExpectEnded();
    ExpectUnchanged(product);
}

TEST_F(WizardEndToEnd, BackFromTheFolderAndTheConfirmSteps) {
    RegisterUninstall("C:\\WINDOWS\\UNINST.EXE -fP:\\Vemora5\\DEL.LOG -y");
    StartFromFloppy();
    const Shown first = Next(Screen::Notice);
    Press(first, IDOK);
    Shown folder = Next(Screen::Folder);
    EXPECT_EQ(ItemText(folder.window, IDC_FOLDER_EDIT), "P:\\Vemora5");
    Press(folder, IDC_BACK);

    const Shown again = Next(Screen::Notice);
    EXPECT_EQ(again.text, first.text);
    EXPECT_EQ(again.caption, first.caption);
    Press(again, IDOK);

    folder = Next(Screen::Folder);
    SetItemText(folder.window, IDC_FOLDER_EDIT, "P:\\Elsewhere");
    Press(folder, IDOK);
    Shown confirm = Next(Screen::Confirm);
    EXPECT_EQ(confirm.text, "P:\\Elsewhere");
    Press(confirm, IDCANCEL);

    folder = Next(Screen::Folder);
    EXPECT_EQ(ItemText(folder.window, IDC_FOLDER_EDIT), "P:\\Vemora5");
    Press(folder, IDOK);
    confirm = Next(Screen::Confirm);
    ConfirmAndInstallBothDisks(confirm);
    ExpectUpdated(product);
}

// Without an uninstall entry the folder of info.txt is proposed; it holds no product, so the
// run says so and the folder step comes back; the right folder typed in then goes through.
TEST_F(WizardEndToEnd, WrongFolderThenTheRightOne) {
    StartFromFloppy();
    Shown folder = ToFolderStep();
    EXPECT_EQ(ItemText(folder.window, IDC_FOLDER_EDIT), "C:\\VEMORA5");
    Press(folder, IDOK);
    Shown confirm = Next(Screen::Confirm);
    EXPECT_EQ(confirm.text, "C:\\VEMORA5");
    Press(confirm, IDOK);
    Answer(kMsgWrongFolder, "エラー");
    ExpectUnchanged(product);

    folder = Next(Screen::Folder);
    EXPECT_FALSE(ReadProgressPanel(mendor.MainFrame()).shown);
    SetItemText(folder.window, IDC_FOLDER_EDIT, "P:\\Vemora5");
    Press(folder, IDOK);
    confirm = Next(Screen::Confirm);
    ConfirmAndInstallBothDisks(confirm);
    ExpectUpdated(product);
}

// Cancelling the prompt for disk 2 ends the update: disk 1's entries stay installed, nothing
// of disk 2 and no settings or master changes follow.
TEST_F(WizardEndToEnd, CancelAtTheDiskPrompt) {
    RegisterUninstall("C:\\WINDOWS\\UNINST.EXE -fP:\\Vemora5\\DEL.LOG");
    StartFromFloppy();
    const Shown folder = ToFolderStep();
    Press(folder, IDOK);
    const Shown confirm = Next(Screen::Confirm);
    Press(confirm, IDOK);
    Answer(kMsgDisk2, "確認", IDCANCEL);
    Answer(kMsgCancelled, "確認");
    ExpectEnded();

    // What disk 1 installed was put back before the message: the product is as it was.
    EXPECT_EQ(ReadFileBytes(product + "VEMORA5.EXE"), SampleFile("product\\VEMORA5.EXE"));
    EXPECT_EQ(ReadFileBytes(product + "EDITION.DAT"), SampleFile("product\\EDITION.DAT"));
    EXPECT_FALSE(FileExists(product + "README.TXT"));
    EXPECT_FALSE(FileExists(product + "mendor-journal"));
    EXPECT_FALSE(FileExists(product + "DATA"));
    EXPECT_FALSE(FileExists(product + "音声"));
    EXPECT_EQ(IniValue(product + "vemora1.ini", "SYSTEM", "TITLE"), "ベモラ5 Pro");
    EXPECT_EQ(IniValue(product + "vemora1.ini", "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ"), "(none)");
    EXPECT_EQ(ReadFileBytes(product + "MASTER\\1\\zai001-3.mst"),
              SampleFile("product\\MASTER\\1\\zai001-3.mst"));
}

// Disk 2 carries a damaged archive: what disk 1 installed is put back before the library's
// message, and the product is as it was.
TEST_F(WizardEndToEnd, DamagedArchiveOnDiskTwoPutsTheProductBack) {
    RegisterUninstall("C:\\WINDOWS\\UNINST.EXE -fP:\\Vemora5\\DEL.LOG");
    const std::string damaged = temp / "disk2damaged\\";
    ASSERT_TRUE(CopyTree(Samples() + "disk2\\", damaged));
    const std::string archive = ReadFileBytes(damaged + "DATA.lzh");
    ASSERT_GT(archive.size(), 60u);
    ASSERT_TRUE(WriteFileBytes(damaged + "DATA.lzh", archive.substr(0, archive.size() - 20)));
    StartFromFloppy();
    const Shown folder = ToFolderStep();
    Press(folder, IDOK);
    const Shown confirm = Next(Screen::Confirm);
    Press(confirm, IDOK);
    const Shown prompt = Next(Screen::MessageBox);
    EXPECT_EQ(prompt.text, kMsgDisk2);
    ASSERT_TRUE(InsertDisk(floppyFolder, damaged));
    Press(prompt, IDOK);
    const Shown failure = Next(Screen::MessageBox);
    EXPECT_NE(failure.text.find("DATA.lzh"), std::string::npos) << failure.text;
    EXPECT_EQ(failure.caption, "確認");
    Press(failure, IDOK);
    ExpectEnded();

    ExpectUnchanged(product);
    EXPECT_EQ(ReadFileBytes(product + "EDITION.DAT"), SampleFile("product\\EDITION.DAT"));
    EXPECT_FALSE(FileExists(product + "README.TXT"));
    EXPECT_FALSE(FileExists(product + "mendor-journal\\run"));
    EXPECT_NE(ReadFileBytes(product + "Mendor.log").find("DATA.lzh"), std::string::npos);
}

// Browsing: a drive picked lists its root's folders, a folder picked is opened and shown in
// the edit, and that is the folder the update goes to.
TEST_F(WizardEndToEnd, BrowseToTheProductFolder) {
    StartFromFloppy();
    const Shown folder = ToFolderStep();
    const std::vector<std::string> drives = ListEntries(folder.window, IDC_DRIVE_LIST);
    EXPECT_NE(std::find(drives.begin(), drives.end(), "[-a-]"), drives.end());
    ASSERT_TRUE(PickListEntry(folder.window, IDC_DRIVE_LIST, "[-p-]"))
        << ::testing::PrintToString(drives);
    EXPECT_EQ(ItemText(folder.window, IDC_FOLDER_EDIT), "p:\\");
    EXPECT_EQ(ListEntries(folder.window, IDC_FOLDER_LIST),
              (std::vector<std::string>{"[..]", "[Vemora5]"}));

    ASSERT_TRUE(PickListEntry(folder.window, IDC_FOLDER_LIST, "[Vemora5]"));
    EXPECT_PRED2(SameFolder, ItemText(folder.window, IDC_FOLDER_EDIT), "P:\\Vemora5");
    EXPECT_EQ(ListEntries(folder.window, IDC_FOLDER_LIST),
              (std::vector<std::string>{"[..]", "[HELP]", "[MASTER]", "[WAV]"}));
    ASSERT_TRUE(PickListEntry(folder.window, IDC_FOLDER_LIST, "[MASTER]"));
    EXPECT_PRED2(SameFolder, ItemText(folder.window, IDC_FOLDER_EDIT), "P:\\Vemora5\\MASTER");
    ASSERT_TRUE(PickListEntry(folder.window, IDC_FOLDER_LIST, "[..]"));
    EXPECT_PRED2(SameFolder, ItemText(folder.window, IDC_FOLDER_EDIT), "P:\\Vemora5");
    SaveScreen(screenshots + "browsed.bmp");
    Press(folder, IDOK);

    const Shown confirm = Next(Screen::Confirm);
    ConfirmAndInstallBothDisks(confirm);
    ExpectUpdated(product);
}

// Update, then undo through the folder dialog's check box: every file of the product is as it
// was before the update (the log aside, which tells the undo), and with nothing left to undo
// the box is gone on the next start.
TEST_F(WizardEndToEnd, UndoTheLastUpdateThroughTheCheckBox) {
    RegisterUninstall("C:\\WINDOWS\\UNINST.EXE -fP:\\Vemora5\\DEL.LOG");
    const TreeSnapshot before = ProductFiles();
    StartFromFloppy();
    Shown folder = ToFolderStep();
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(folder.window, IDC_RESTORE_CHECK)));
    Press(folder, IDOK);
    ConfirmAndInstallBothDisks(Next(Screen::Confirm));
    ExpectUpdated(product);

    InsertDiskOneAgain();
    StartFromFloppy();
    folder = ToFolderStep();
    HWND check = GetDlgItem(folder.window, IDC_RESTORE_CHECK);
    ASSERT_TRUE(IsWindowVisible(check));
    EXPECT_TRUE(IsWindowEnabled(check));
    EXPECT_EQ(WindowText(check), "更新前に戻す");
    SendMessageA(check, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    Press(folder, IDOK);
    Press(Next(Screen::Confirm), IDOK);
    Answer(kMsgConfirmUndo, "確認");
    Answer(kMsgUndone, "確認");
    ExpectEnded();
    EXPECT_EQ(Differences(ProductFiles(), before), "");
    EXPECT_NE(ReadFileBytes(product + "Mendor.log").find("結果 更新前に戻した"), std::string::npos);

    InsertDiskOneAgain();
    StartFromFloppy();
    folder = ToFolderStep();
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(folder.window, IDC_RESTORE_CHECK)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(folder.window, IDC_RESTORE_CHECK)));
    Press(folder, IDC_BACK);
    Press(Next(Screen::Notice), IDCANCEL);
    ExpectEnded();
    EXPECT_EQ(Differences(ProductFiles(), before), "");
}

// An update that takes several seconds: all the while the main frame answers the system at
// once, the progress panel shows the step, the file being written, its disk and a bar that moves
// through the whole update, and neither Alt+F4 nor a close from the taskbar ends the program
// half way.
TEST_F(WizardEndToEnd, LongUpdateKeepsAnsweringAndShowsItsProgress) {
    constexpr int kBigArchives = 40;
    constexpr size_t kBigBytes = 2u << 20;
    constexpr int kSmallFiles = 40;
    AddBigArchives(kBigArchives, kBigBytes, kSmallFiles);
    const Shown confirm = ToConfirmStepOfTheProposedFolder();
    HWND frame = mendor.MainFrame();
    ASSERT_TRUE(frame);
    EXPECT_FALSE(ReadProgressPanel(frame).shown);

    AnswerProbe probe(frame, 100);
    const DWORD start = GetTickCount();
    Press(confirm, IDOK);

    // Mid-run: an archive being extracted, the bar neither empty nor full on the screen.
    PanelState panel;
    auto midRun = [&] {
        return panel.shown && panel.step == "展開中" && !panel.file.empty() &&
               panel.position > panel.low && panel.position < panel.high &&
               panel.filledColumns > 0 && panel.filledColumns < panel.columns;
    };
    // The picture is taken between two readings that both find the run half way.
    bool saved = false;
    // Readings inside a big archive, and those of them that named no file.
    int inArchive = 0, nameless = 0;
    auto count = [&] {
        if (panel.step == "展開中" && panel.source.find("BIG") != std::string::npos) {
            ++inArchive;
            nameless += panel.file.empty();
        }
    };
    while (GetTickCount() - start < kStepTimeoutMs) {
        panel = ReadProgressPanel(frame);
        count();
        if (midRun() && saved) break;
        saved = midRun() && SaveScreen(screenshots + "mid-run.bmp", nullptr);
        Sleep(20);
    }
    EXPECT_TRUE(saved);
    EXPECT_TRUE(midRun()) << "step " << panel.step << ", file " << panel.file << ", bar "
                          << panel.position << " of " << panel.low << "-" << panel.high
                          << ", filled columns " << panel.filledColumns << " of " << panel.columns;
    EXPECT_NE(panel.source.find("1 枚目のディスクの BIG"), std::string::npos) << panel.source;
    EXPECT_EQ(panel.stopButton, "キャンセル");
    EXPECT_TRUE(panel.canStop);

    // Alt+F4, the taskbar's close and the end of the session: each asks whether to cancel the
    // update; いいえ, and the update goes on.
    PostMessageA(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    Answer(kMsgConfirmCancel, "確認", IDNO);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    Answer(kMsgConfirmCancel, "確認", IDNO);
    {
        EndSessionQuery endSession(frame);
        Answer(kMsgConfirmCancel, "確認", IDNO);
        EXPECT_EQ(endSession.Answer(), 0);
    }
    EXPECT_TRUE(ReadProgressPanel(frame).canStop);
    // Up to the prompt for disk 2 (its message box disables the frame).
    while (IsWindowEnabled(frame) && GetTickCount() - start < kStepTimeoutMs) {
        panel = ReadProgressPanel(frame);
        count();
        Sleep(20);
    }
    // From its first moments, an archive names the file it is at.
    std::printf("inside the big archives %d readings, %d without a file\n", inArchive, nameless);
    EXPECT_GT(inArchive, 0);
    EXPECT_LE(nameless * 10, inArchive) << nameless << " of " << inArchive << " without a file";

    const Shown prompt = Next(Screen::MessageBox);
    EXPECT_EQ(prompt.text, kMsgDisk2);
    EXPECT_TRUE(ReadProgressPanel(frame).shown);
    ASSERT_TRUE(InsertDisk(floppyFolder, Samples() + "disk2\\"));
    Press(prompt, IDOK);
    const Shown success = Next(Screen::MessageBox);
    const DWORD runMs = GetTickCount() - start;
    probe.Stop();
    EXPECT_EQ(success.text, kMsgSuccess);
    Press(success, IDOK);
    ExpectEnded();

    std::printf("update run %.1f s; the frame answered %d WM_NULL, the longest after %.1f ms\n",
                runMs / 1000.0, probe.Count(), probe.LongestMs());
    RecordProperty("longest_answer_ms", static_cast<int>(probe.LongestMs() + 0.5));
    EXPECT_TRUE(probe.AllAnswered());
    EXPECT_LT(probe.LongestMs(), 250.0);
    EXPECT_GE(probe.Count(), static_cast<int>(runMs / 200));
    ExpectUpdated(product);
    for (int i = 1; i <= kBigArchives; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "BIG\\BIG%02d.DAT", i);
        EXPECT_EQ(ReadFileBytes(product + name).size(), kBigBytes) << name;
    }
    EXPECT_EQ(ListFolder(product + "BIG").size(),
              static_cast<size_t>(kBigArchives * (1 + kSmallFiles)));
}

// The sample set with a manifest (MENDOR.SET on both disks, Mendor.exe on disk 1), in folders
// of its own, disk 1 in the drive; and disk 2 of another build of it (the same names, another
// master file and set id).
struct ManifestEndToEnd : WizardEndToEnd {
    std::string disk1 = temp / "set\\disk1\\";
    std::string disk2 = temp / "set\\disk2\\";
    std::string otherDisk2 = temp / "other\\disk2\\";

    void SetUp() override {
        WizardEndToEnd::SetUp();
        RegisterUninstall("C:\\WINDOWS\\UNINST.EXE -fP:\\Vemora5\\DEL.LOG");
        ASSERT_TRUE(CopyTree(Samples() + "disk1\\", disk1));
        ASSERT_TRUE(CopyTree(Samples() + "disk2\\", disk2));
        ASSERT_TRUE(CopyFileA(WindowsPath(MENDOR_EXE).c_str(), (disk1 + "Mendor.exe").c_str(), FALSE));
        ASSERT_FALSE(manifest_sets::WriteSetManifest({disk1, disk2}).empty());
        const std::string other = temp / "other\\";
        ASSERT_TRUE(CopyTree(Samples() + "disk1\\", other + "disk1\\"));
        ASSERT_TRUE(CopyTree(Samples() + "disk2\\", otherDisk2));
        ASSERT_TRUE(WriteFileBytes(otherDisk2 + "MASTER21.DAT", "MASTER21 of another build\r\n"));
        ASSERT_FALSE(manifest_sets::WriteSetManifest({other + "disk1\\", otherDisk2}).empty());
    }

    void InsertSetDiskOne() { ASSERT_TRUE(InsertDisk(floppyFolder, disk1)); }

    // Through the wizard's steps to the update; the first message it shows.
    Shown StartTheUpdate() {
        StartFromFloppy();
        Press(ToFolderStep(), IDOK);
        Press(Next(Screen::Confirm), IDOK);
        return Next(Screen::MessageBox);
    }

    void ExpectNothingInstalled() {
        ExpectUnchanged(product);
        EXPECT_EQ(ReadFileBytes(product + "EDITION.DAT"), SampleFile("product\\EDITION.DAT"));
        EXPECT_FALSE(FileExists(product + "README.TXT"));
        EXPECT_FALSE(FileExists(product + "mendor-journal\\run"));
        EXPECT_FALSE(FileExists(product + "mendor-journal\\applied.txt"));
    }
};

// A file disk 1 shows in the wizard differs from the manifest: before any dialog, a message
// names it and the program ends; nothing is written.
TEST_F(ManifestEndToEnd, ADamagedDiskOneEndsBeforeTheWizard) {
    struct Case {
        const char* name;
        std::function<void(ManifestEndToEnd&)> damage;
        const char* text;
    } cases[] = {
        {"a byte of info.txt",
         [](ManifestEndToEnd& t) { ASSERT_TRUE(manifest_sets::FlipByte(t.disk1 + "info.txt", 2)); },
         "A:info.txtが壊れているか、このｱｯﾌﾟﾃﾞｲﾄのﾌｧｲﾙではありません。ｱｯﾌﾟﾃﾞｲﾄを中止しました。"},
        {"a byte of a picture",
         [](ManifestEndToEnd& t) { ASSERT_TRUE(manifest_sets::FlipByte(t.disk1 + "notice.bmp", 200)); },
         "A:notice.bmpが壊れているか、このｱｯﾌﾟﾃﾞｲﾄのﾌｧｲﾙではありません。ｱｯﾌﾟﾃﾞｲﾄを中止しました。"},
        {"a manifest of an unknown version",
         [](ManifestEndToEnd& t) {
             ASSERT_FALSE(manifest_sets::WriteSetManifest({t.disk1, t.disk2}, 2).empty());
         },
         "A:MENDOR.SET (知らない版のMENDOR.SETです)を読み込めません。ｱｯﾌﾟﾃﾞｲﾄを中止しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CopyTree(Samples() + "disk1\\", disk1));
        ASSERT_FALSE(manifest_sets::WriteSetManifest({disk1, disk2}).empty());
        c.damage(*this);
        InsertSetDiskOne();
        StartFromFloppy();
        Answer(c.text, "エラー");
        ExpectEnded();
        ExpectNothingInstalled();
        EXPECT_FALSE(FileExists(product + "Mendor.log"));
        EXPECT_FALSE(FileExists(product + "mendor-journal"));
    }
}

// Disk 2 of another build at the prompt: refused with a message and asked for again; the right
// disk then completes the update.
TEST_F(ManifestEndToEnd, DiskTwoOfAnotherBuildIsAskedForAgain) {
    InsertSetDiskOne();
    const Shown prompt = StartTheUpdate();
    EXPECT_EQ(prompt.text, kMsgDisk2);
    ASSERT_TRUE(InsertDisk(floppyFolder, otherDisk2));
    Press(prompt, IDOK);
    Answer("ｾｯﾄされたﾃﾞｨｽｸは別のｱｯﾌﾟﾃﾞｲﾄのものです。", "エラー");
    const Shown again = Next(Screen::MessageBox);
    EXPECT_EQ(again.text, kMsgDisk2);
    ASSERT_TRUE(InsertDisk(floppyFolder, disk2));
    Press(again, IDOK);
    Answer(kMsgSuccess, "確認");
    ExpectEnded();
    ExpectUpdated(product);
    const std::string log = ReadFileBytes(product + "Mendor.log");
    EXPECT_NE(log.find("ﾃﾞｨｽｸ2 別の更新ｾｯﾄ "), std::string::npos) << log;
    EXPECT_NE(log.find("ﾃﾞｨｽｸ2 検証済み (3 ﾌｧｲﾙ)"), std::string::npos) << log;
}

// A disk without a manifest when disk 1 has one is asked for again; キャンセル there cancels
// with what disk 1 installed put back.
TEST_F(ManifestEndToEnd, DiskTwoWithoutAManifestIsAskedForAgain) {
    ASSERT_TRUE(DeleteFileA((disk2 + "MENDOR.SET").c_str()));
    InsertSetDiskOne();
    const Shown prompt = StartTheUpdate();
    ASSERT_TRUE(InsertDisk(floppyFolder, disk2));
    Press(prompt, IDOK);
    Answer("ｾｯﾄされたﾃﾞｨｽｸにはMENDOR.SETがありません。このｱｯﾌﾟﾃﾞｲﾄのﾃﾞｨｽｸではありません。",
           "エラー");
    Answer(kMsgDisk2, "確認", IDCANCEL);
    Answer(kMsgCancelled, "確認");
    ExpectEnded();
    ExpectNothingInstalled();
}

// A file an entry uses differs from the manifest: named in a message before anything of its
// disk is written, and the run ends with the product put back.
TEST_F(ManifestEndToEnd, ADamagedFileOfAnEntryEndsTheUpdate) {
    struct Case {
        const char* name;
        std::function<void(ManifestEndToEnd&)> damage;
        bool onDiskTwo;
        const char* file;
    } cases[] = {
        {"a byte of an archive on disk 1",
         [](ManifestEndToEnd& t) { ASSERT_TRUE(manifest_sets::FlipByte(t.disk1 + "PROG.lzh", 40)); },
         false, "A:PROG.lzh"},
        {"a byte of a plain file on disk 2",
         [](ManifestEndToEnd& t) { ASSERT_TRUE(manifest_sets::FlipByte(t.disk2 + "MASTER21.DAT", 3)); },
         true, "A:MASTER21.DAT"},
        {"a file missing from disk 2",
         [](ManifestEndToEnd& t) { ASSERT_TRUE(DeleteFileA((t.disk2 + "VOICE.lzh").c_str())); },
         true, "A:VOICE.lzh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveTree(temp / "set");
        ASSERT_TRUE(CopyTree(Samples() + "disk1\\", disk1));
        ASSERT_TRUE(CopyTree(Samples() + "disk2\\", disk2));
        ASSERT_TRUE(CopyFileA(WindowsPath(MENDOR_EXE).c_str(), (disk1 + "Mendor.exe").c_str(), FALSE));
        ASSERT_FALSE(manifest_sets::WriteSetManifest({disk1, disk2}).empty());
        c.damage(*this);
        InsertSetDiskOne();
        Shown message = StartTheUpdate();
        if (c.onDiskTwo) {
            EXPECT_EQ(message.text, kMsgDisk2);
            ASSERT_TRUE(InsertDisk(floppyFolder, disk2));
            Press(message, IDOK);
            message = Next(Screen::MessageBox);
        }
        EXPECT_EQ(message.text, std::string(c.file) +
                                    "が壊れているか、このｱｯﾌﾟﾃﾞｲﾄのﾌｧｲﾙではありません。"
                                    "ｱｯﾌﾟﾃﾞｲﾄを中止しました。");
        EXPECT_EQ(message.caption, "エラー");
        Press(message, IDOK);
        ExpectEnded();
        ExpectNothingInstalled();
        const std::string log = ReadFileBytes(product + "Mendor.log");
        EXPECT_NE(log.find(std::string("検証失敗 ") + c.file + " 期待 "), std::string::npos) << log;
        EXPECT_NE(log.find("結果 更新ｾｯﾄの破損"), std::string::npos) << log;
        DeleteFileA((product + "Mendor.log").c_str());
    }
}

// A run killed part way leaves a half-updated product: the next start puts it back as soon as
// it knows the folder, before anything else is asked: at once for the folder the uninstall entry
// proposes, else when the folder step accepts the folder, before the confirm step. Then the user
// may stop there, and the product stays as it was.
TEST_F(WizardEndToEnd, KilledRunIsPutBackAsSoonAsTheFolderIsKnown) {
    for (const bool proposed : {true, false}) {
        SCOPED_TRACE(proposed ? "the folder the uninstall entry proposes" : "the folder typed in");
        if (proposed)
            RegisterUninstall("C:\\WINDOWS\\UNINST.EXE -fP:\\Vemora5\\DEL.LOG");
        else
            RemoveUninstall();
        KillARunPartWay();
        if (HasFatalFailure()) return;

        StartFromFloppy();
        if (!proposed) {
            const Shown folder = ToFolderStep();
            SetItemText(folder.window, IDC_FOLDER_EDIT, "P:\\Vemora5");
            Press(folder, IDOK);
        }
        const Shown box = Next(Screen::MessageBox);
        EXPECT_EQ(box.text, kMsgRecovered);
        EXPECT_EQ(box.caption, "確認");
        // Already put back while the message is read.
        ExpectUnchanged(product);
        EXPECT_FALSE(FileExists(product + "BIG"));
        EXPECT_FALSE(FileExists(product + "mendor-journal\\run"));
        EXPECT_FALSE(ReadProgressPanel(mendor.MainFrame()).shown);
        Press(box, IDOK);
        if (proposed) {
            Press(Next(Screen::Notice), IDCANCEL);
        } else {
            Press(Next(Screen::Confirm), IDCANCEL);
            Press(Next(Screen::Folder), IDC_BACK);
            Press(Next(Screen::Notice), IDCANCEL);
        }
        ExpectEnded();
        ExpectUnchanged(product);
        EXPECT_NE(ReadFileBytes(product + "Mendor.log").find("開始 途中で終了した更新を戻す"),
                  std::string::npos);
    }
}

// キャンセル on the progress asks first (いいえ: the update goes on); closing the window asks the
// same, and はい stops the run at the next file: the panel says that the product is being put
// back, never again the step it was at, and shows nothing under the message that says so; the
// product is as it was and the program ends.
TEST_F(WizardEndToEnd, CancelOnTheProgressPutsTheProductBack) {
    AddBigArchives(40, 2u << 20, 40);
    const Shown confirm = ToConfirmStepOfTheProposedFolder();
    HWND frame = mendor.MainFrame();
    ASSERT_TRUE(frame);
    Press(confirm, IDOK);

    PanelState panel;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kStepTimeoutMs) {
        panel = ReadProgressPanel(frame);
        if (panel.shown && panel.source.find("BIG3") != std::string::npos) break;
        Sleep(20);
    }
    // Three quarters through: putting back takes a moment.
    ASSERT_NE(panel.source.find("BIG3"), std::string::npos) << panel.source;
    EXPECT_EQ(panel.stopButton, "キャンセル");
    ASSERT_TRUE(panel.canStop);
    Click(PanelWindow(), IDC_PROGRESS_CANCEL);
    Answer(kMsgConfirmCancel, "確認", IDNO);
    EXPECT_TRUE(ReadProgressPanel(frame).canStop);

    PostMessageA(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    Answer(kMsgConfirmCancel, "確認", IDYES);
    EXPECT_FALSE(ReadProgressPanel(frame).canStop);

    // Until the outcome is shown: once putting back began, the panel says nothing else.
    bool restoring = false;
    std::vector<std::string> after;
    const DWORD stopped = GetTickCount();
    // The message box, owned by the program's window, disables the frame.
    while (IsWindowEnabled(frame)) {
        ASSERT_TRUE(mendor.Running());
        ASSERT_LT(GetTickCount() - start, kStepTimeoutMs);
        panel = ReadProgressPanel(frame);
        if (panel.shown && panel.step == kRestoring) restoring = true;
        if (restoring && panel.shown && panel.step != kRestoring) after.push_back(panel.step);
        Sleep(5);
    }
    std::printf("from the stop to the message: %lu ms\n", GetTickCount() - stopped);
    const Shown box = Next(Screen::MessageBox);
    EXPECT_TRUE(restoring) << "the panel never said that the product is put back";
    EXPECT_EQ(after, std::vector<std::string>{});
    EXPECT_EQ(box.text, kMsgCancelled);
    EXPECT_EQ(box.caption, "確認");
    EXPECT_FALSE(ReadProgressPanel(frame).shown);
    ExpectUnchanged(product);
    EXPECT_FALSE(FileExists(product + "BIG"));
    EXPECT_FALSE(FileExists(product + "mendor-journal\\run"));
    SaveScreen(screenshots + "cancelled.bmp");
    Press(box, IDOK);
    ExpectEnded();
    ExpectUnchanged(product);
    EXPECT_NE(ReadFileBytes(product + "Mendor.log").find("結果 取消"), std::string::npos);
}

}  // namespace
