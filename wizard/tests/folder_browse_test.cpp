// Browsing in the folder dialog: drive picks and folder steps move the current drive and each
// drive's own current directory; every ending makes the start drive current again.
#include <gtest/gtest.h>
#include <direct.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/support/test_support.h"
#include "wizard/folder_dlg.h"
#include "wizard/tests/dialog_driver.h"

using namespace dialog_testing;
using testing_support::MakeDirs;
using testing_support::ScopedDrive;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

// Drive P: APP (with SUB and a file), ZED, a file. Drive Q: OTHER.
class FolderBrowseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::GetCurrentDirectoryA(MAX_PATH, m_saved);
        m_startDrive = _getdrive();
        ASSERT_TRUE(MakeDirs(m_p / "APP\\SUB"));
        ASSERT_TRUE(MakeDirs(m_p / "ZED"));
        ASSERT_TRUE(WriteFileBytes(m_p / "ROOT.TXT", "x"));
        ASSERT_TRUE(WriteFileBytes(m_p / "APP\\APP.INI", "x"));
        ASSERT_TRUE(MakeDirs(m_q / "OTHER"));
        ASSERT_TRUE(m_driveP.ok());
        ASSERT_TRUE(m_driveQ.ok());
    }
    void TearDown() override { ::SetCurrentDirectoryA(m_saved); }

    TempDir m_p, m_q;
    ScopedDrive m_driveP{'P', m_p.path(), DRIVE_FIXED};
    ScopedDrive m_driveQ{'Q', m_q.path(), DRIVE_REMOVABLE};
    int m_startDrive = 0;

private:
    char m_saved[MAX_PATH] = {};
};

// Selects the entry as the user's click does and tells the dialog.
void Pick(HWND dlg, int listId, const std::string& entry) {
    HWND list = ::GetDlgItem(dlg, listId);
    LRESULT index = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(entry.c_str()));
    ASSERT_NE(index, LB_ERR) << entry;
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

std::vector<std::string> Items(HWND dlg, int listId) {
    HWND list = ::GetDlgItem(dlg, listId);
    std::vector<std::string> items;
    const LRESULT count = ::SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string text(static_cast<size_t>(::SendMessageA(list, LB_GETTEXTLEN, i, 0)), '\0');
        ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
        items.push_back(text);
    }
    return items;
}

// The folder edit's text, its drive letter upper-cased: the platform may keep either case.
std::string EditPath(HWND dlg) {
    std::string text = WindowText(::GetDlgItem(dlg, IDC_FOLDER_EDIT));
    if (text.size() > 1 && text[1] == ':') text[0] = static_cast<char>(std::toupper(text[0]));
    return text;
}

// A drive's own current directory, as a drive-relative path resolves against it.
std::string OwnDirectory(char drive) {
    char full[MAX_PATH] = {};
    const char relative[] = {drive, ':', '.', 0};
    ::GetFullPathNameA(relative, MAX_PATH, full, nullptr);
    full[0] = static_cast<char>(std::toupper(full[0]));
    return full;
}

TEST_F(FolderBrowseTest, DrivesAndFoldersAreBrowsedThroughTheCurrentDirectories) {
    CFolderDlg dialog(m_p.path().c_str());
    dialog.m_strUninstallKey[0] = "NULL";
    dialog.m_strFolder = "C:\\VEMORA\\";
    INT_PTR result = RunModal(dialog, [&](HWND dlg) {
        const std::vector<std::string> drives = Items(dlg, IDC_DRIVE_LIST);
        EXPECT_NE(std::find(drives.begin(), drives.end(), "[-p-]"), drives.end());
        EXPECT_NE(std::find(drives.begin(), drives.end(), "[-q-]"), drives.end());
        for (const std::string& d : drives) EXPECT_EQ(d.substr(0, 2), "[-") << d;

        // A drive pick shows the root as built, letter as the drive list has it.
        Pick(dlg, IDC_DRIVE_LIST, "[-p-]");
        EXPECT_EQ(WindowText(::GetDlgItem(dlg, IDC_FOLDER_EDIT)), "p:\\");
        EXPECT_EQ(Items(dlg, IDC_FOLDER_LIST), (std::vector<std::string>{"[..]", "[APP]", "[ZED]"}));
        EXPECT_EQ(::SendDlgItemMessageA(dlg, IDC_FOLDER_LIST, LB_GETCURSEL, 0, 0), LB_ERR);
        EXPECT_EQ(_getdrive(), 'P' - 'A' + 1);

        Pick(dlg, IDC_FOLDER_LIST, "[APP]");
        EXPECT_EQ(EditPath(dlg), "P:\\APP");
        EXPECT_EQ(Items(dlg, IDC_FOLDER_LIST), (std::vector<std::string>{"[..]", "[SUB]"}));
        Pick(dlg, IDC_FOLDER_LIST, "[SUB]");
        EXPECT_EQ(EditPath(dlg), "P:\\APP\\SUB");
        EXPECT_EQ(Items(dlg, IDC_FOLDER_LIST), (std::vector<std::string>{"[..]"}));
        Pick(dlg, IDC_FOLDER_LIST, "[..]");
        EXPECT_EQ(EditPath(dlg), "P:\\APP");

        // Another drive; P keeps its folder meanwhile.
        Pick(dlg, IDC_DRIVE_LIST, "[-q-]");
        EXPECT_EQ(WindowText(::GetDlgItem(dlg, IDC_FOLDER_EDIT)), "q:\\");
        EXPECT_EQ(Items(dlg, IDC_FOLDER_LIST), (std::vector<std::string>{"[..]", "[OTHER]"}));
        Pick(dlg, IDC_FOLDER_LIST, "[OTHER]");
        EXPECT_EQ(EditPath(dlg), "Q:\\OTHER");
        EXPECT_EQ(OwnDirectory('P'), "P:\\APP");

        // Picking P again starts at its root, and [..] at a root stays there.
        Pick(dlg, IDC_DRIVE_LIST, "[-p-]");
        Pick(dlg, IDC_FOLDER_LIST, "[..]");
        EXPECT_EQ(EditPath(dlg), "P:\\");
        EXPECT_EQ(Items(dlg, IDC_FOLDER_LIST), (std::vector<std::string>{"[..]", "[APP]", "[ZED]"}));
        Pick(dlg, IDC_FOLDER_LIST, "[ZED]");
        EXPECT_EQ(EditPath(dlg), "P:\\ZED");
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_strFolder.str().substr(1), ":\\ZED");
    EXPECT_EQ(_getdrive(), m_startDrive);
    EXPECT_EQ(OwnDirectory('P'), "P:\\ZED");
    EXPECT_EQ(OwnDirectory('Q'), "Q:\\OTHER");
}

TEST_F(FolderBrowseTest, EveryEndingMakesTheStartDriveCurrentAgain) {
    for (int ending : {IDOK, IDC_BACK, IDCANCEL}) {
        SCOPED_TRACE(ending);
        CFolderDlg dialog(m_p.path().c_str());
        dialog.m_strUninstallKey[0] = "NULL";
        dialog.m_strFolder = "C:\\VEMORA\\";
        INT_PTR result = RunModal(dialog, [&](HWND dlg) {
            Pick(dlg, IDC_DRIVE_LIST, "[-q-]");
            Pick(dlg, IDC_FOLDER_LIST, "[OTHER]");
            EXPECT_EQ(_getdrive(), 'Q' - 'A' + 1);
            if (ending == IDCANCEL) {
                // No cancel button: the Escape key, to a control of the dialog (the focus may be
                // elsewhere while another program's window is active).
                ::PostMessageA(::GetDlgItem(dlg, IDC_FOLDER_EDIT), WM_KEYDOWN, VK_ESCAPE, 0);
            } else
                Click(dlg, ending);
        });
        EXPECT_EQ(result, ending);
        EXPECT_EQ(_getdrive(), m_startDrive);
        EXPECT_EQ(OwnDirectory('Q'), "Q:\\OTHER");
        // The start drive's own directory was set to its root when the dialog opened.
        char current[MAX_PATH] = {};
        ::GetCurrentDirectoryA(MAX_PATH, current);
        EXPECT_EQ(std::string(current).substr(1), ":\\");
    }
}

// A folder of a network share, as Wine serves "\\server\share" from its prefix's
// dosdevices/unc/server/share; removed at the end.
class NetworkShare {
  public:
    NetworkShare() {
        const std::string drive = testing_support::UnixPath("C:\\");  // .../dosdevices/c:/
        const size_t cut = drive.rfind("/c:");
        if (cut == std::string::npos) return;
        m_unixFolder = drive.substr(0, cut) + "/unc/localhost/mendor-" +
                       std::to_string(::GetCurrentProcessId());
        m_folder = DosPath(m_unixFolder);
        if (!m_folder.empty() && MakeDirs(m_folder + "\\SUB"))
            m_share = "\\\\localhost\\mendor-" + std::to_string(::GetCurrentProcessId());
    }
    ~NetworkShare() {
        if (!m_folder.empty()) testing_support::RemoveTree(m_folder);
    }
    // "\\localhost\mendor-<process id>", empty when it could not be made.
    const std::string& share() const { return m_share; }

  private:
    static std::string DosPath(const std::string& unixPath) {
        using GetDosName = WCHAR*(CDECL*)(const char*);
        auto get = reinterpret_cast<GetDosName>(
            GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name"));
        if (!get) return std::string();
        WCHAR* dos = get(unixPath.c_str());
        if (!dos) return std::string();
        char path[MAX_PATH] = {};
        ::WideCharToMultiByte(CP_ACP, 0, dos, -1, path, MAX_PATH, nullptr, nullptr);
        HeapFree(GetProcessHeap(), 0, dos);
        return path;
    }

    std::string m_unixFolder, m_folder, m_share;
};

// Started from a folder of a network share there is no start drive: every ending returns to
// the share's root (where the dialog went when it opened) and the drive browsed keeps its folder.
TEST_F(FolderBrowseTest, StartedFromANetworkFolderEveryEndingReturnsToItsShare) {
    NetworkShare network;
    ASSERT_FALSE(network.share().empty());
    for (int ending : {IDOK, IDC_BACK, IDCANCEL}) {
        SCOPED_TRACE(ending);
        ASSERT_TRUE(::SetCurrentDirectoryA((network.share() + "\\SUB").c_str()));
        ASSERT_EQ(_getdrive(), 0);
        CFolderDlg dialog(m_p.path().c_str());
        dialog.m_strUninstallKey[0] = "NULL";
        INT_PTR result = RunModal(dialog, [&](HWND dlg) {
            Pick(dlg, IDC_DRIVE_LIST, "[-q-]");
            Pick(dlg, IDC_FOLDER_LIST, "[OTHER]");
            EXPECT_EQ(_getdrive(), 'Q' - 'A' + 1);
            if (ending == IDCANCEL)
                ::PostMessageA(::GetDlgItem(dlg, IDC_FOLDER_EDIT), WM_KEYDOWN, VK_ESCAPE, 0);
            else
                Click(dlg, ending);
        });
        EXPECT_EQ(result, ending);
        char current[MAX_PATH] = {};
        ::GetCurrentDirectoryA(MAX_PATH, current);
        std::string root = current;
        if (!root.empty() && root.back() == '\\') root.pop_back();  // the platform may keep either
        EXPECT_EQ(lstrcmpiA(root.c_str(), network.share().c_str()), 0) << current;
        EXPECT_EQ(OwnDirectory('Q'), "Q:\\OTHER");
    }
    ::SetCurrentDirectoryA(m_p.path().c_str());  // the share can go only when not current
}

// A step into a folder that has gone is not reported: the edit and the list show the drive's
// unchanged current directory.
TEST_F(FolderBrowseTest, AFolderThatHasGoneLeavesTheDirectoryAsItWas) {
    CFolderDlg dialog(m_p.path().c_str());
    dialog.m_strUninstallKey[0] = "NULL";
    INT_PTR result = RunModal(dialog, [&](HWND dlg) {
        Pick(dlg, IDC_DRIVE_LIST, "[-p-]");
        ASSERT_TRUE(::RemoveDirectoryA((m_p / "ZED").c_str()));
        Pick(dlg, IDC_FOLDER_LIST, "[ZED]");
        EXPECT_EQ(EditPath(dlg), "P:\\");
        EXPECT_EQ(Items(dlg, IDC_FOLDER_LIST), (std::vector<std::string>{"[..]", "[APP]"}));
        Click(dlg, IDC_BACK);
    });
    EXPECT_EQ(result, IDC_BACK);
}

// Long folder names and a current directory far longer than 99 characters show whole.
TEST_F(FolderBrowseTest, LongNamesAndDeepFoldersShowWhole) {
    const std::string outer(60, 'O'), inner = "資料" + std::string(56, 'I');
    ASSERT_TRUE(MakeDirs(m_p / (outer + "\\" + inner)));
    CFolderDlg dialog(m_p.path().c_str());
    dialog.m_strUninstallKey[0] = "NULL";
    INT_PTR result = RunModal(dialog, [&](HWND dlg) {
        Pick(dlg, IDC_DRIVE_LIST, "[-p-]");
        Pick(dlg, IDC_FOLDER_LIST, "[" + outer + "]");
        EXPECT_EQ(Items(dlg, IDC_FOLDER_LIST), (std::vector<std::string>{"[..]", "[" + inner + "]"}));
        Pick(dlg, IDC_FOLDER_LIST, "[" + inner + "]");
        EXPECT_EQ(EditPath(dlg), "P:\\" + outer + "\\" + inner);
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_strFolder.str().substr(1), ":\\" + outer + "\\" + inner);
}

}  // namespace
