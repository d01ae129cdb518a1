// The folder dialog's "更新前に戻す": shown only for a folder whose product holds the complete
// journal of its last update, then placed clear of every other control with its text whole,
// and its tick returned with "次へ".
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "engine/undo_update.h"
#include "engine/update_journal.h"
#include "res/resource.h"
#include "tests/support/test_support.h"
#include "wizard/folder_dlg.h"
#include "wizard/tests/dialog_driver.h"

using namespace dialog_testing;
using namespace testing_support;

namespace {

// Two installed products: UPDATED\ with the journal of a completed update, PLAIN\ without.
struct Products {
    TempDir root;
    std::string updated = root / "UPDATED\\";
    std::string plain = root / "PLAIN\\";

    Products() {
        for (const std::string& product : {updated, plain}) {
            WriteLines(product + "vemora1.ini", {"[SYSTEM]", "TITLE=ベモラ5 Pro"});
            WriteFileBytes(product + "PROG.EXE", "old");
        }
        FileOperations files;
        UpdateJournal journal(files, updated.c_str());
        EXPECT_TRUE(journal.SetAside((updated + "PROG.EXE").c_str()));
        WriteFileBytes(updated + "PROG.EXE", "new");
        EXPECT_TRUE(journal.Commit());
    }
};

RECT WindowRect(HWND window) {
    RECT r;
    ::GetWindowRect(window, &r);
    return r;
}

// The visible controls whose rectangle meets the control's, by their text.
std::string Overlapping(HWND dialog, HWND control) {
    const RECT mine = WindowRect(control);
    std::string names;
    for (HWND other = ::GetWindow(dialog, GW_CHILD); other;
         other = ::GetWindow(other, GW_HWNDNEXT)) {
        const RECT theirs = WindowRect(other);
        RECT common;
        if (other != control && ::IsWindowVisible(other) &&
            ::IntersectRect(&common, &mine, &theirs))
            names += "[" + WindowText(other) + "] ";
    }
    return names;
}

// The room the check box leaves for its text beside the box, and what the text needs in the
// control's font.
void ExpectTextWhole(HWND check) {
    HDC dc = ::GetDC(check);
    HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(check, WM_GETFONT, 0, 0)));
    const std::string text = WindowText(check);
    SIZE extent = {};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(check, dc);
    RECT client;
    ::GetClientRect(check, &client);
    EXPECT_GT(extent.cx, 0);
    EXPECT_LE(extent.cx + ::GetSystemMetrics(SM_CXMENUCHECK), client.right) << text;
    EXPECT_LE(extent.cy, client.bottom) << text;
}

bool Shown(HWND check) { return ::IsWindowVisible(check) && ::IsWindowEnabled(check); }

class FolderUndoTest : public ::testing::Test {
  protected:
    void SetUp() override { ::GetCurrentDirectoryA(MAX_PATH, m_saved); }
    void TearDown() override { ::SetCurrentDirectoryA(m_saved); }

    // The dialog as the view sets it up, proposing the folder.
    void Prepare(CFolderDlg& dialog, const std::string& folder) {
        dialog.m_strUninstallKey[0] = "NULL";
        dialog.m_strFolder = folder.c_str();
        dialog.m_canUndo = [](const CString& typed) {
            return CanUndoLastUpdate(typed, "vemora1.ini");
        };
    }

    Products m_products;
    TempDir m_program;

  private:
    char m_saved[MAX_PATH] = {};
};

TEST_F(FolderUndoTest, CheckBoxOnlyForAProductWithALastUpdateClearOfEverythingElse) {
    const std::string updatedNoSlash = m_products.updated.substr(0, m_products.updated.size() - 1);
    CFolderDlg dialog(m_program.path().c_str());
    Prepare(dialog, updatedNoSlash);
    std::string screenshot;
    const INT_PTR result = RunModal(dialog, [&](HWND dlg) {
        HWND check = ::GetDlgItem(dlg, IDC_RESTORE_CHECK);
        EXPECT_TRUE(Shown(check));
        EXPECT_EQ(Overlapping(dlg, check), "");
        ExpectTextWhole(check);
        EXPECT_EQ(::IsDlgButtonChecked(dlg, IDC_RESTORE_CHECK), BST_UNCHECKED);
        screenshot = SaveScreenshot(dlg, "folder_dialog_undo.bmp");

        // Ticked, then another folder typed: the box goes, unticked; back again, it returns.
        ::SendMessageA(check, BM_CLICK, 0, 0);
        EXPECT_EQ(::IsDlgButtonChecked(dlg, IDC_RESTORE_CHECK), BST_CHECKED);
        for (const std::string& other :
             {m_products.plain, m_products.root / "NOWHERE\\", std::string()}) {
            ::SetDlgItemTextA(dlg, IDC_FOLDER_EDIT, other.c_str());
            EXPECT_FALSE(::IsWindowVisible(check)) << other;
            EXPECT_FALSE(::IsWindowEnabled(check)) << other;
            EXPECT_EQ(::IsDlgButtonChecked(dlg, IDC_RESTORE_CHECK), BST_UNCHECKED) << other;
        }
        ::SetDlgItemTextA(dlg, IDC_FOLDER_EDIT, m_products.updated.c_str());
        EXPECT_TRUE(Shown(check));
        EXPECT_EQ(Overlapping(dlg, check), "");
        ::SendMessageA(check, BM_CLICK, 0, 0);
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(dialog.m_bUndo);
    EXPECT_EQ(dialog.m_strFolder.str(), m_products.updated);
    EXPECT_FALSE(screenshot.empty());
}

// Without a complete last update the box stays hidden and disabled, and "次へ" updates.
TEST_F(FolderUndoTest, NoCheckBoxWithoutALastUpdate) {
    for (const std::string& folder : {m_products.plain, m_products.root / "NOWHERE\\"}) {
        SCOPED_TRACE(folder);
        CFolderDlg dialog(m_program.path().c_str());
        Prepare(dialog, folder);
        const INT_PTR result = RunModal(dialog, [&](HWND dlg) {
            HWND check = ::GetDlgItem(dlg, IDC_RESTORE_CHECK);
            EXPECT_FALSE(::IsWindowVisible(check));
            EXPECT_FALSE(::IsWindowEnabled(check));
            // A tick sent to the hidden, disabled box does not make "次へ" undo.
            ::CheckDlgButton(dlg, IDC_RESTORE_CHECK, BST_CHECKED);
            Click(dlg, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_FALSE(dialog.m_bUndo);
    }
}

}  // namespace
