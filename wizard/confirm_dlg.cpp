/*
 * Shows the chosen folder in the confirm dialog's message and paints its picture, named relative
 * to the program directory, over the picture control.
 */
#include "wizard/confirm_dlg.h"

#include "res/resource.h"
#include "wizard/dialog_picture.h"

CConfirmDlg::CConfirmDlg(const CString& programDirectory)
    : CDialog(IDD_CONFIRM), m_strProgramDirectory(programDirectory) {}

BOOL CConfirmDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_MESSAGE, m_strFolder);
    return TRUE;
}

bool CConfirmDlg::OnPaint() {
    PaintDialogPicture(m_hWnd, m_strProgramDirectory + m_strPicture);
    return true;
}
