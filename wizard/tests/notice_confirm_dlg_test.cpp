// The notice and confirm dialogs, shown from the program's resources: caption, texts, layout,
// the picture over its frame, and the result of each button.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "picture/tests/bmp_builder.h"
#include "res/resource.h"
#include "tests/support/test_support.h"
#include "wizard/confirm_dlg.h"
#include "wizard/notice_dlg.h"
#include "wizard/tests/dialog_driver.h"

using namespace dialog_testing;

namespace {

// A colour unlike the button face, so picture pixels cannot be mistaken for the empty frame.
constexpr COLORREF kPictureColour = RGB(200, 30, 60);

// A program directory holding a one-pixel picture of kPictureColour.
class ProgramDirectory {
public:
    ProgramDirectory() {
        picture_testing::BmpFile f;
        // The colour's bytes go in blue, green, red order, the order BMP pixel data uses.
        f.bits = {GetBValue(kPictureColour), GetGValue(kPictureColour), GetRValue(kPictureColour), 0};
        testing_support::WriteFileBytes(m_dir / "picture.bmp",
                                        picture_testing::AsString(picture_testing::BuildBmp(f)));
    }
    // The dialogs get this directory, and the tests name the picture relative to it, as
    // "picture.bmp".
    CString path() const { return m_dir.path().c_str(); }

private:
    testing_support::TempDir m_dir;
};

// Position and size in dialog units, as a resource template gives them.
struct Placement {
    int id;
    int x, y, width, height;
};

void ExpectLayout(HWND dialog, const std::vector<Placement>& controls) {
    for (const Placement& p : controls) {
        SCOPED_TRACE("control " + std::to_string(p.id));
        // Converting through the dialog's own font keeps the check valid at any system font size.
        RECT expected = DialogUnitsToPixels(dialog, p.x, p.y, p.width, p.height);
        RECT actual = ControlRect(dialog, p.id);
        EXPECT_EQ(actual.left, expected.left);
        EXPECT_EQ(actual.top, expected.top);
        EXPECT_EQ(actual.right - actual.left, expected.right - expected.left);
        EXPECT_EQ(actual.bottom - actual.top, expected.bottom - expected.top);
    }
}

// A modal-framed, centred popup with a caption, no system menu, in the dialog font.
void ExpectDialogFrame(HWND dialog) {
    LONG style = ::GetWindowLongA(dialog, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_SYSMENU);
    EXPECT_TRUE(::GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    LOGFONTA font = {};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    // The face name uses full-width letters and must match exactly.
    EXPECT_STREQ(font.lfFaceName, "ＭＳ Ｐゴシック");

    RECT window, work;
    ::GetWindowRect(dialog, &window);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // A 2-pixel tolerance absorbs rounding when halving odd widths and heights.
    EXPECT_NEAR((window.left + window.right) / 2, (work.left + work.right) / 2, 2);
    EXPECT_NEAR((window.top + window.bottom) / 2, (work.top + work.bottom) / 2, 2);
}

// The picture covers the whole control, frame included; without one the frame stays.
void ExpectPicture(HWND dialog, bool drawn) {
    RECT client;
    ::GetClientRect(::GetDlgItem(dialog, IDC_PICTURE), &client);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The centre and two opposite corners are enough to tell a picture stretched over the whole
    // control from an empty frame.
    const COLORREF centre = ControlPixel(dialog, IDC_PICTURE, client.right / 2, client.bottom / 2);
    const COLORREF topLeft = ControlPixel(dialog, IDC_PICTURE, 0, 0);
    const COLORREF bottomRight = ControlPixel(dialog, IDC_PICTURE, client.right - 1, client.bottom - 1);
    if (drawn) {
        EXPECT_EQ(centre, kPictureColour);
        EXPECT_EQ(topLeft, kPictureColour);
        EXPECT_EQ(bottomRight, kPictureColour);
    } else {
        EXPECT_EQ(centre, face);
        // The frame's own colour depends on the system colours.
        EXPECT_NE(topLeft, face);
        EXPECT_NE(topLeft, kPictureColour);
        // Both corners lying on the frame gives them the same colour, whatever that colour is.
        EXPECT_EQ(bottomRight, topLeft);
    }
}

TEST(NoticeDialog, ShowsItsResourceWithTextsAndPictureAndStartsWithOK) {
    ProgramDirectory program;
    CNoticeDlg dialog(program.path());
    // "1" selects the caption checked below.
    dialog.m_strMasterAdjust = "1";
    dialog.m_strMessage = "今回の更新内容\r\n・材料マスタの変換\r\n・音声ファイルの追加";
    dialog.m_strPicture = "picture.bmp";
    std::string screenshot;
    INT_PTR result = RunModal(dialog, [&](HWND dlg) {
        EXPECT_EQ(WindowText(dlg), "マスタ調整機能付");
        // The picture control comes first with no text, then the label.
        EXPECT_EQ(ControlTexts(dlg, "Static"),
                  (std::vector<std::string>{
                      "", "ｲﾝｽﾄｰﾙを開始します。\n下記の注意項目を確認して下さい。"}));
        EXPECT_EQ(ControlTexts(dlg, "Button"), (std::vector<std::string>{"取消", "開始"}));
        HWND message = ::GetDlgItem(dlg, IDC_MESSAGE);
        EXPECT_EQ(WindowText(message), dialog.m_strMessage.str());
        // Two "\r\n" separators give three lines.
        EXPECT_EQ(::SendMessageA(message, EM_GETLINECOUNT, 0, 0), 3);
        LONG editStyle = ::GetWindowLongA(message, GWL_STYLE);
        EXPECT_TRUE(editStyle & ES_READONLY);
        EXPECT_TRUE(editStyle & ES_MULTILINE);
        EXPECT_TRUE(editStyle & WS_VSCROLL);
        EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(dlg, IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON);
        ExpectDialogFrame(dlg);
        ExpectLayout(dlg, {{IDC_PICTURE, 12, 7, 20, 20},
                           {IDC_MESSAGE, 7, 36, 201, 64},
                           {IDCANCEL, 7, 108, 50, 14},
                           {IDOK, 158, 108, 50, 14}});
        ExpectPicture(dlg, true);
        screenshot = SaveScreenshot(dlg, "notice_dialog.bmp");
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(screenshot.empty());
    // After RunModal returns, the dialog no longer has a window.
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST(NoticeDialog, CaptionFollowsTheMasterAdjustFlagAndCancelGivesUp) {
    // From these cases, a leading number other than zero gives the master-adjust caption,
    // including a leading blank, a minus sign and a number too large for an int, while "0x1" reads
    // as 0.
    struct {
        const char* flag;
        const char* caption;
    } cases[] = {{"1", "マスタ調整機能付"},
                 {"0", "アップデート"},
                 {"", "アップデート"},
                 {"あり", "アップデート"},
                 {"0x1", "アップデート"},
                 {" 2件", "マスタ調整機能付"},
                 {"-1", "マスタ調整機能付"},
                 {"99999999999999999999", "マスタ調整機能付"}};
    ProgramDirectory program;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        CNoticeDlg dialog(program.path());
        dialog.m_strMasterAdjust = c.flag;
        std::string caption;
        INT_PTR result = RunModal(dialog, [&](HWND dlg) {
            caption = WindowText(dlg);
            Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(result, IDCANCEL);
    }
}

TEST(NoticeDialog, LongTextOpensAtItsFirstLineAndScrollsAndMissingPictureLeavesTheFrame) {
    ProgramDirectory program;
    CNoticeDlg dialog(program.path());
    // Forty lines are more than the edit shows, so it has to scroll.
    for (int i = 1; i <= 40; ++i) dialog.m_strMessage += FormatString("%d行目の注意事項\r\n", i);
    dialog.m_strPicture = "missing.bmp";
    INT_PTR result = RunModal(dialog, [&](HWND dlg) {
        HWND message = ::GetDlgItem(dlg, IDC_MESSAGE);
        EXPECT_EQ(WindowText(message), dialog.m_strMessage.str());
        // Shown from its first line, nothing selected, auto-scroll off as the template says.
        EXPECT_EQ(::SendMessageA(message, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        DWORD start = 0, end = 0;
        ::SendMessageA(message, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 0u);
        EXPECT_FALSE(::GetWindowLongA(message, GWL_STYLE) & ES_AUTOVSCROLL);
        ::SendMessageA(message, WM_VSCROLL, SB_BOTTOM, 0);
        EXPECT_GT(::SendMessageA(message, EM_GETFIRSTVISIBLELINE, 0, 0), 20);
        ExpectPicture(dlg, false);
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
}

// The folder is shown as given, with the non-ASCII name and trailing backslash kept.
TEST(ConfirmDialog, ShowsTheFolderAndPictureAndUpdatesWithOK) {
    ProgramDirectory program;
    CConfirmDlg dialog(program.path());
    dialog.m_strFolder = "C:\\Program Files\\ヴェモラ\\";
    dialog.m_strPicture = "picture.bmp";
    std::string screenshot;
    INT_PTR result = RunModal(dialog, [&](HWND dlg) {
        EXPECT_EQ(WindowText(dlg), "アップデート");
        EXPECT_EQ(ControlTexts(dlg, "Static"),
                  (std::vector<std::string>{"", "更新先：", "C:\\Program Files\\ヴェモラ\\"}));
        EXPECT_EQ(ControlTexts(dlg, "Button"), (std::vector<std::string>{"戻る", "更新"}));
        LONG messageStyle = ::GetWindowLongA(::GetDlgItem(dlg, IDC_MESSAGE), GWL_STYLE);
        // The folder's static is sunken with its text centred vertically.
        EXPECT_TRUE(messageStyle & SS_SUNKEN);
        EXPECT_TRUE(messageStyle & SS_CENTERIMAGE);
        EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(dlg, IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON);
        ExpectDialogFrame(dlg);
        ExpectLayout(dlg, {{IDC_PICTURE, 13, 3, 20, 20},
                           {IDC_MESSAGE, 41, 30, 149, 11},
                           {IDCANCEL, 55, 49, 50, 14},
                           {IDOK, 140, 49, 50, 14}});
        ExpectPicture(dlg, true);
        screenshot = SaveScreenshot(dlg, "confirm_dialog.bmp");
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(screenshot.empty());
}

TEST(ConfirmDialog, BackButtonCancelsAndMissingPictureLeavesTheFrame) {
    ProgramDirectory program;
    CConfirmDlg dialog(program.path());
    dialog.m_strFolder = "D:\\VEMORA\\";
    // An empty picture name leaves the frame just as a missing file does.
    dialog.m_strPicture = "";
    INT_PTR result = RunModal(dialog, [&](HWND dlg) {
        ExpectPicture(dlg, false);
        Click(dlg, IDCANCEL);
    });
    // The back button carries IDCANCEL, so going back ends the dialog with that result.
    EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
