#include "wizard/notice_dlg.h"

#include <cstdlib>

#include "res/resource.h"
#include "wizard/dialog_picture.h"

namespace {

// True when the flag's leading number, as atoi reads it, is not 0. strtol reads the same and
// stays defined for numbers too large for an int.
bool IsMasterAdjustUpdate(const char* flag) { return std::strtol(flag, nullptr, 10) != 0; }

}  // namespace

CNoticeDlg::CNoticeDlg(const CString& programDirectory)
    : CDialog(IDD_NOTICE), m_strProgramDirectory(programDirectory) {}

BOOL CNoticeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The resource's caption names the master-adjust update; a plain one says so instead.
    if (!IsMasterAdjustUpdate(m_strMasterAdjust)) SetWindowText("アップデート");
    SetDlgItemText(IDC_MESSAGE, m_strMessage);
    // The notes are read from their first line. The dialog manager would select all of them
    // in the control it gives the focus, which moves the caret, and the view, to their end.
    HWND message = GetDlgItem(IDC_MESSAGE);
    ::SetFocus(message);
    ::SendMessageA(message, EM_SETSEL, 0, 0);
    ::SendMessageA(message, EM_SCROLLCARET, 0, 0);
    return FALSE;  // the focus is set
}

bool CNoticeDlg::OnPaint() {
    PaintDialogPicture(m_hWnd, m_strProgramDirectory + m_strPicture);
    return true;
}
