// The folder dialog from the program's resources: layout, texts, the picture, and how each
// ending returns the folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "picture/tests/bmp_builder.h"
#include "res/resource.h"
#include "tests/support/test_support.h"
#include "wizard/folder_dlg.h"
#include "wizard/tests/dialog_driver.h"

using namespace dialog_testing;

namespace {

// The picture written for the dialog has this colour, and the pixel check expects it back.
constexpr COLORREF kPictureColour = RGB(20, 160, 90);

// The process's current directory, put back after each test: the dialog moves it.
class FolderDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ::GetCurrentDirectoryA(MAX_PATH, m_saved); }
    // The dialog moves the current directory, so it is restored after each test.
    void TearDown() override { ::SetCurrentDirectoryA(m_saved); }

    CString ProgramDirectory() {
        picture_testing::BmpFile f;
        // The bytes are in blue, green, red order, as bitmap pixels store them.
        f.bits = {GetBValue(kPictureColour), GetGValue(kPictureColour), GetRValue(kPictureColour), 0};
        testing_support::WriteFileBytes(m_program / "folder.bmp",
                                        picture_testing::AsString(picture_testing::BuildBmp(f)));
        // The dialog gets this directory, so the picture named "folder.bmp" is found in it.
        return m_program.path().c_str();
    }

    testing_support::TempDir m_program;

private:
    char m_saved[MAX_PATH] = {};
};

LONG StyleOf(HWND dialog, int id) { return ::GetWindowLongA(::GetDlgItem(dialog, id), GWL_STYLE); }

TEST_F(FolderDialogTest, ShowsItsResourceWithTextsPictureAndAHiddenCheckBox) {
    // Builds the dialog from the program's own resources, then compares its texts, layout, styles,
    // picture and start state with the resource.
    CFolderDlg dialog(ProgramDirectory());
    dialog.m_strUninstallKey[0] = "NULL";
    dialog.m_strFolder = "C:\\VEMORA\\";
    dialog.m_strMessage = "ヴェモラをインストールしたフォルダを指定して下さい。";
    dialog.m_strPicture = "folder.bmp";
    std::string screenshot;
    INT_PTR result = RunModal(dialog, [&](HWND dlg) {
        EXPECT_EQ(WindowText(dlg), "アップデート");
        // Static controls in creation order; the last one has no text.
        EXPECT_EQ(ControlTexts(dlg, "Static"),
                  (std::vector<std::string>{"ｲﾝｽﾄｰﾙ先\n      ﾄﾞﾗｲﾌﾞ", "ｲﾝｽﾄｰﾙ先ﾌｫﾙﾀﾞ", ""}));
        EXPECT_EQ(ControlTexts(dlg, "Button"),
                  (std::vector<std::string>{"次へ", "更新前に戻す", "戻る"}));
        EXPECT_EQ(WindowText(::GetDlgItem(dlg, IDC_FOLDER_EDIT)), "C:\\VEMORA\\");
        EXPECT_EQ(WindowText(::GetDlgItem(dlg, IDC_MESSAGE)), dialog.m_strMessage.str());

        // Positions and sizes in dialog units, as the resource gives them.
        const struct {
            int id;
            int x, y, width, height;
        } layout[] = {{IDOK, 158, 153, 50, 14},           {IDC_DRIVE_LIST, 7, 61, 38, 80},
                      {IDC_FOLDER_LIST, 52, 77, 156, 64}, {IDC_RESTORE_CHECK, 106, 157, 102, 10},
                      {IDC_FOLDER_EDIT, 52, 61, 156, 14}, {IDC_BACK, 7, 153, 50, 14},
                      {IDC_MESSAGE, 40, 7, 168, 31},      {IDC_PICTURE, 12, 11, 20, 20}};
        for (const auto& p : layout) {
            // Converted the way the dialog manager places controls, so the rectangles must match
            // to the pixel.
            const RECT expected = DialogUnitsToPixels(dlg, p.x, p.y, p.width, p.height);
            const RECT actual = ControlRect(dlg, p.id);
            EXPECT_TRUE(::EqualRect(&actual, &expected)) << "control " << p.id;
        }
        // Both lists keep their items sorted, report clicks and show a scroll bar even when they
        // have nothing to scroll.
        for (int list : {IDC_DRIVE_LIST, IDC_FOLDER_LIST}) {
            const LONG style = StyleOf(dlg, list);
            EXPECT_TRUE(style & LBS_SORT);
            EXPECT_TRUE(style & LBS_NOTIFY);
            EXPECT_TRUE(style & LBS_DISABLENOSCROLL);
            EXPECT_TRUE(style & LBS_NOINTEGRALHEIGHT);
            EXPECT_TRUE(style & WS_TABSTOP);
        }
        EXPECT_TRUE(StyleOf(dlg, IDOK) & BS_DEFPUSHBUTTON);
        EXPECT_TRUE(StyleOf(dlg, IDC_MESSAGE) & ES_READONLY);
        EXPECT_TRUE(StyleOf(dlg, IDC_MESSAGE) & ES_MULTILINE);
        EXPECT_FALSE(StyleOf(dlg, IDC_FOLDER_EDIT) & ES_READONLY);
        EXPECT_TRUE(StyleOf(dlg, IDC_FOLDER_EDIT) & ES_AUTOHSCROLL);
        // The picture is not a tab stop.
        EXPECT_FALSE(StyleOf(dlg, IDC_PICTURE) & WS_TABSTOP);

        HWND check = ::GetDlgItem(dlg, IDC_RESTORE_CHECK);
        // The check box is there but hidden and disabled, so the user cannot reach it.
        EXPECT_FALSE(::IsWindowVisible(check));
        EXPECT_FALSE(::IsWindowEnabled(check));

        const LONG style = ::GetWindowLongA(dlg, GWL_STYLE);
        EXPECT_TRUE(style & WS_CAPTION);
        // A caption without a system menu, so the window has no close box.
        EXPECT_FALSE(style & WS_SYSMENU);

        // Both lists start without a selection; the folder list starts empty.
        EXPECT_EQ(::SendDlgItemMessageA(dlg, IDC_DRIVE_LIST, LB_GETCURSEL, 0, 0), LB_ERR);
        // The drive list is filled when the dialog opens; the folder list stays empty until a
        // drive is picked.
        EXPECT_GT(::SendDlgItemMessageA(dlg, IDC_DRIVE_LIST, LB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(::SendDlgItemMessageA(dlg, IDC_FOLDER_LIST, LB_GETCOUNT, 0, 0), 0);

        RECT client;
        ::GetClientRect(::GetDlgItem(dlg, IDC_PICTURE), &client);
        // The middle pixel of the picture control shows the bitmap's colour.
        EXPECT_EQ(ControlPixel(dlg, IDC_PICTURE, client.right / 2, client.bottom / 2), kPictureColour);
        screenshot = SaveScreenshot(dlg, "folder_dialog.bmp");
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Checked after the dialog ends: an empty path means the screenshot was not written.
    EXPECT_FALSE(screenshot.empty());
}

// "次へ" returns the edit's text as it stands; "戻る" and Escape leave the folder alone.
TEST_F(FolderDialogTest, EachEndingGivesItsResult) {
    // A path of more than 150 characters, to show the edit's text is returned whole.
    const std::string longPath = "E:\\" + std::string(150, 'x') + "\\ヴェモラ";
    // Each case types into the edit, ends the dialog one way, and expects this result and folder.
    const struct {
        const char* what;
        std::string typed;
        int ending;  // IDOK, IDC_BACK, or IDCANCEL for the Escape key
        INT_PTR result;
        std::string folder;
    } cases[] = {
        {"typed path", "d:\\Program Files\\ヴェモラ", IDOK, IDOK, "d:\\Program Files\\ヴェモラ"},
        {"long typed path", longPath, IDOK, IDOK, longPath},
        {"empty edit", "", IDOK, IDOK, ""},
        {"back", "D:\\OTHER", IDC_BACK, IDC_BACK, "C:\\VEMORA\\"},
        {"escape", "D:\\OTHER", IDCANCEL, IDCANCEL, "C:\\VEMORA\\"},
    };
    // A new dialog for each case, so no case sees what an earlier one typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFolderDlg dialog(m_program.path().c_str());
        dialog.m_strUninstallKey[0] = "NULL";
        dialog.m_strFolder = "C:\\VEMORA\\";
        INT_PTR result = RunModal(dialog, [&](HWND dlg) {
            ::SetDlgItemTextA(dlg, IDC_FOLDER_EDIT, c.typed.c_str());
            if (c.ending == IDCANCEL)
                ::PostMessageA(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
            else
                Click(dlg, c.ending);
        });
        EXPECT_EQ(result, c.result);
        // OK copies the edit even when it is empty; the back button and Escape keep the folder set
        // before the dialog opened.
        EXPECT_EQ(dialog.m_strFolder.str(), c.folder);
    }
}

}  // namespace
