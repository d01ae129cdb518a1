#include "wizard/folder_dlg.h"

#include <direct.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "framework/window.h"
#include "res/resource.h"
#include "wizard/dialog_picture.h"
#include "wizard/subfolder_list.h"

namespace {

// A drive entry of the drive list is "[-c-]"; a folder entry is "[name]".
constexpr int kDriveLetterPosition = 2;

bool DriveLetterOf(const CString& driveEntry, char& letter) {
    if (driveEntry.GetLength() <= kDriveLetterPosition) return false;
    letter = driveEntry[kDriveLetterPosition];
    return true;
}

// The current directory, whatever its length; empty when it cannot be read.
CString CurrentDirectory() {
    char* path = _getcwd(nullptr, 0);
    if (!path) return CString();
    CString result(path);
    free(path);
    return result;
}

// _chdir that also records the directory reached as its drive's own current directory, in the
// process environment's "=X:" entry where drive-relative paths and _chdrive look for it. The
// Microsoft runtime records it itself; Wine's does not, and browsing relies on it.
void ChangeDirectory(const char* path) {
    if (_chdir(path) != 0) return;
    const CString current = CurrentDirectory();
    if (current.GetLength() < 2 || current[1] != ':') return;
    const char name[] = {'=', static_cast<char>(toupper(static_cast<unsigned char>(current[0]))),
                         ':', 0};
    ::SetEnvironmentVariableA(name, current);
}

}  // namespace

CFolderDlg::CFolderDlg(const CString& programDirectory)
    : CDialog(IDD_FOLDER), m_strProgramDirectory(programDirectory) {
    OnCommand(IDC_DRIVE_LIST, LBN_SELCHANGE, [this] { OnSelchangeDriveList(); });
    OnCommand(IDC_FOLDER_LIST, LBN_SELCHANGE, [this] { OpenFolder(); });
    OnCommand(IDC_FOLDER_LIST, LBN_DBLCLK, [this] { OpenFolder(); });
    OnCommand(IDC_BACK, BN_CLICKED, [this] { OnBack(); });
    OnCommand(IDC_FOLDER_EDIT, EN_CHANGE, [this] { OfferUndo(); });
}

BOOL CFolderDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_listFolder = CListBox(GetDlgItem(IDC_FOLDER_LIST));
    m_listDrive = CListBox(GetDlgItem(IDC_DRIVE_LIST));
    m_nStartDrive = _getdrive();
    ChangeDirectory("\\");
    if (m_nStartDrive == 0) m_strStartDirectory = CurrentDirectory();
    // The platform may write into the pattern; it gets room for a whole path.
    char pattern[MAX_PATH] = "*.*";
    ::DlgDirListA(m_hWnd, pattern, IDC_DRIVE_LIST, 0, DDL_DRIVES | DDL_EXCLUSIVE);
    SetDlgItemText(IDC_FOLDER_EDIT, m_strFolder);
    SetDlgItemText(IDC_MESSAGE, m_strMessage);
    ProposeUninstallFolder();
    OfferUndo();
    return TRUE;
}

void CFolderDlg::ProposeUninstallFolder() {
    CString folder;
    if (::ProposeUninstallFolder(m_strUninstallKey, kUninstallKeyCount, folder))
        SetDlgItemText(IDC_FOLDER_EDIT, folder);
}

void CFolderDlg::OnSelchangeDriveList() {
    const int selected = m_listDrive.GetCurSel();
    if (selected < 0) return;
    const CString driveEntry = m_listDrive.GetText(selected);
    char letter;
    if (!DriveLetterOf(driveEntry, letter)) return;
    const CString root = CString(std::string(1, letter)) + ":\\";
    // The drive becomes current, its current directory its root.
    ChangeDirectory(root);
    SetDlgItemText(IDC_FOLDER_EDIT, root);
    FillFolderList(driveEntry, "\\*.*");
}

void CFolderDlg::OpenFolder() {
    const int driveSelected = m_listDrive.GetCurSel();
    if (driveSelected < 0) return;
    const CString driveEntry = m_listDrive.GetText(driveSelected);
    const int folderSelected = m_listFolder.GetCurSel();
    if (folderSelected < 0) return;
    const CString folderEntry = m_listFolder.GetText(folderSelected);
    char letter;
    if (!DriveLetterOf(driveEntry, letter) || folderEntry.GetLength() < 2) return;
    const CString name = folderEntry.str().substr(1, folderEntry.GetLength() - 2);
    // "c:APP" or "c:..": relative to the drive's own current directory, which it then becomes.
    ChangeDirectory(CString(std::string(1, letter)) + ":" + name);
    SetDlgItemText(IDC_FOLDER_EDIT, CurrentDirectory());
    FillFolderList(driveEntry, ".\\*.*");
}

void CFolderDlg::FillFolderList(const CString& driveEntry, const char* pattern) {
    m_listFolder.ResetContent();
    char letter;
    if (!DriveLetterOf(driveEntry, letter)) return;
    const CString searchPattern = FormatString("%c:%s", letter, pattern);
    BeginWaitCursor();
    std::vector<CString> names;
    ListSubfolders(names, searchPattern);
    for (const CString& name : names) m_listFolder.AddString("[" + name + "]");
    EndWaitCursor();
}

// Drive 0 is no drive: _chdrive would fail (or stop the program in runtimes that check their
// arguments), so a start without a drive goes back to its directory instead.
void CFolderDlg::RestoreStartDrive() const {
    if (m_nStartDrive != 0)
        _chdrive(m_nStartDrive);
    else if (!m_strStartDirectory.IsEmpty())
        _chdir(m_strStartDirectory);
}

void CFolderDlg::OfferUndo() {
    HWND check = GetDlgItem(IDC_RESTORE_CHECK);
    const bool offered = m_canUndo && m_canUndo(GetDlgItemText(IDC_FOLDER_EDIT));
    // Its own style, not IsWindowVisible: the dialog itself is not shown yet at its start.
    const bool shown = (::GetWindowLongA(check, GWL_STYLE) & WS_VISIBLE) != 0;
    if (offered == shown) return;
    if (offered) {
        PlaceUndoCheck();
    } else {
        ::CheckDlgButton(m_hWnd, IDC_RESTORE_CHECK, BST_UNCHECKED);
    }
    ::EnableWindow(check, offered);
    ::ShowWindow(check, offered ? SW_SHOWNA : SW_HIDE);
}

void CFolderDlg::PlaceUndoCheck() {
    HWND check = GetDlgItem(IDC_RESTORE_CHECK);
    RECT back, next, box;
    ::GetWindowRect(GetDlgItem(IDC_BACK), &back);
    ::GetWindowRect(GetDlgItem(IDOK), &next);
    ::GetWindowRect(check, &box);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&back), 2);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&next), 2);

    // The box, a gap as wide as half the box, and the text in the dialog's font.
    const CString text = GetDlgItemText(IDC_RESTORE_CHECK);
    HDC dc = ::GetDC(check);
    HGDIOBJ oldFont =
        ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(check, WM_GETFONT, 0, 0)));
    SIZE extent = {};
    ::GetTextExtentPoint32A(dc, text, text.GetLength(), &extent);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(check, dc);
    const int mark = ::GetSystemMetrics(SM_CXMENUCHECK);
    RECT gap = {0, 0, 4, 0};  // dialog units kept clear of each button
    ::MapDialogRect(m_hWnd, &gap);
    const int room = next.left - back.right - 2 * gap.right;
    const int width = std::min(room, mark + mark / 2 + static_cast<int>(extent.cx));
    const int height = box.bottom - box.top;
    const int x = back.right + (next.left - back.right - width) / 2;
    const int y = (back.top + back.bottom - height) / 2;
    ::SetWindowPos(check, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFolderDlg::OnOK() {
    m_strFolder = GetDlgItemText(IDC_FOLDER_EDIT);
    m_bUndo = ::IsWindowEnabled(GetDlgItem(IDC_RESTORE_CHECK)) &&
              ::IsDlgButtonChecked(m_hWnd, IDC_RESTORE_CHECK) == BST_CHECKED;
    RestoreStartDrive();
    CDialog::OnOK();
}

void CFolderDlg::OnCancel() {
    RestoreStartDrive();
    CDialog::OnCancel();
}

void CFolderDlg::OnBack() {
    RestoreStartDrive();
    EndDialog(IDC_BACK);
}

bool CFolderDlg::OnPaint() {
    PaintDialogPicture(m_hWnd, m_strProgramDirectory + m_strPicture);
    return true;
}
