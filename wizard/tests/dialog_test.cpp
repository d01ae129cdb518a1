// The framework's modal dialogs: initialisation, results, command and notification handlers,
// dialog item texts and list boxes, on a dialog made for the purpose.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "framework/dialog.h"
#include "res/resource.h"
#include "wizard/tests/dialog_driver.h"
#include "wizard/tests/probe_dialog.h"

using namespace dialog_testing;

namespace {

// Added in this order; the tests expect each one back at the same index.
const std::vector<std::string> kItems = {"Ａ：フロッピー", "Ｃ：ハードディスク", "Ｄ：ＣＤ"};

// The handlers are registered in the constructor, before DoModal. The public fields record what
// happened for the test to check after the dialog ends.
class ProbeDialog : public CDialog {
public:
    ProbeDialog() : CDialog(IDD_PROBE) {
        // Ends with the button's own id, so the test's result is that id.
        OnCommand(IDC_BACK, BN_CLICKED, [this] { EndDialog(IDC_BACK); });
        OnCommand(IDC_PROBE_LIST, LBN_SELCHANGE, [this] {
            CListBox list(GetDlgItem(IDC_PROBE_LIST));
            // Every selection change records the text of the item then selected.
            selections.push_back(list.GetText(list.GetCurSel()).str());
        });
        OnCommand(IDC_PROBE_LIST, LBN_DBLCLK, [this] {
            // Ends with 100 plus the selected index: item 1 gives 101.
            EndDialog(100 + CListBox(GetDlgItem(IDC_PROBE_LIST)).GetCurSel());
        });
    }

    int initCalls = 0;
    HWND windowAtInit = nullptr;
    std::vector<std::string> selections;
    CString textAtOK;

protected:
    BOOL OnInitDialog() override {
        ++initCalls;
        windowAtInit = m_hWnd;
        CListBox list(GetDlgItem(IDC_PROBE_LIST));
        for (const std::string& item : kItems) list.AddString(item.c_str());
        SetDlgItemText(IDC_PROBE_EDIT, "初期値");
        return TRUE;
    }
    void OnOK() override {
        // Read before CDialog::OnOK ends the dialog and its controls go away.
        textAtOK = GetDlgItemText(IDC_PROBE_EDIT);
        CDialog::OnOK();
    }
};

// Client point of the middle of a list box item.
LPARAM ItemPoint(HWND list, int index) {
    RECT item;
    ::SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    // The middle of the item's rectangle: for example, (0,16)–(100,32) gives (50,24).
    return MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
}

// Each button must end the dialog with its own id, after exactly one initialisation, and leave no
// window behind.
TEST(Dialog, InitialisesOnceAndEndsWithTheButtonsResult) {
    struct {
        int button;
        INT_PTR result;
    } cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}, {IDC_BACK, IDC_BACK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ProbeDialog dialog;
        HWND shown = nullptr;
        INT_PTR result = RunModal(dialog, [&](HWND dlg) {
            shown = dlg;
            // While the dialog is shown, the object's handle is the window the driver found.
            EXPECT_EQ(dialog.GetSafeHwnd(), dlg);
            EXPECT_EQ(WindowText(dlg), "試験");
            Click(dlg, c.button);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.initCalls, 1);
        EXPECT_EQ(dialog.windowAtInit, shown);
        // Once DoModal returns, the object holds no window, and the window itself is gone.
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
        EXPECT_FALSE(::IsWindow(shown));
    }
}

TEST(Dialog, ItemTextsGoInAndComeBackWhole) {
    ProbeDialog dialog;
    std::string longText;
    // 1400 characters, to show that no fixed buffer cuts the text short on the way in or out.
    for (int i = 0; i < 700; ++i) longText += "長い";
    INT_PTR result = RunModal(dialog, [&](HWND dlg) {
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PROBE_EDIT), "初期値");
        dialog.SetDlgItemText(IDC_PROBE_EDIT, longText.c_str());
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PROBE_EDIT).str(), longText);
        EXPECT_EQ(dialog.GetDlgItemText(4242), "");  // no such control
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // OnOK read the edit before the dialog closed, and got the whole text.
    EXPECT_EQ(dialog.textAtOK.str(), longText);
}

TEST(Dialog, ListBoxAddsSelectsReadsAndEmpties) {
    ProbeDialog dialog;
    INT_PTR result = RunModal(dialog, [&](HWND dlg) {
        CListBox list(dialog.GetDlgItem(IDC_PROBE_LIST));
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.GetCurSel(), -1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(list.GetText(i).str(), kItems[static_cast<size_t>(i)]);
        // An index past the end, or -1, gives an empty text.
        EXPECT_EQ(list.GetText(3), "");
        EXPECT_EQ(list.GetText(-1), "");
        // SetCurSel returns the index it selected.
        EXPECT_EQ(list.SetCurSel(2), 2);
        EXPECT_EQ(list.GetCurSel(), 2);
        list.ResetContent();
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetCurSel(), -1);
        EXPECT_EQ(list.AddString("[-a-]"), 0);
        // A 3000-character item goes in and comes back whole.
        EXPECT_EQ(list.AddString(std::string(3000, 'x').c_str()), 1);
        EXPECT_EQ(list.GetText(1).GetLength(), 3000);
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
}

// A click on an item notifies a change of selection, a double click opens it.
TEST(Dialog, ListBoxNotificationsReachTheirHandlers) {
    ProbeDialog dialog;
    // The mouse messages are posted so that the list box itself sends the selection and
    // double-click notifications.
    INT_PTR result = RunModal(dialog, [&](HWND dlg) {
        HWND list = ::GetDlgItem(dlg, IDC_PROBE_LIST);
        LPARAM point = ItemPoint(list, 1);
        ::PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::PostMessageA(list, WM_LBUTTONUP, 0, point);
        ::PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
        ::PostMessageA(list, WM_LBUTTONUP, 0, point);
    });
    EXPECT_EQ(result, 101);
    // Without this check, an empty list of selections would let the loop pass without checking
    // anything.
    ASSERT_FALSE(dialog.selections.empty());
    for (const std::string& s : dialog.selections) EXPECT_EQ(s, kItems[1]);
}

TEST(Dialog, MissingTemplateGivesMinusOne) {
    CDialog dialog(4242);
    // A template id with no resource fails before any window is made.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

}  // namespace
