#pragma once
// The second wizard step: where the product to be updated is installed. The edit proposes a
// folder (from the uninstall entries, else the update's own); the user may type another or
// browse: picking a drive lists its root's folders, picking a folder opens it.
//
// Browsing moves the process's current drive and the drives' own current directories, as the
// C runtime keeps them; every ending makes the drive that was current at the start current
// again (started from a network folder, which has no drive, that folder's share root), and
// each browsed drive keeps the last folder reached on it.
#include "framework/cstring.h"
#include "framework/dialog.h"
#include "wizard/uninstall_proposal.h"

class CFolderDlg : public CDialog {
public:
    // Picture names are relative to `programDirectory`, which ends as the program directory
    // does (a backslash, or the colon of a drive root).
    explicit CFolderDlg(const CString& programDirectory);

    // Uninstall key names in the update's order; the first "NULL" ends them.
    CString m_strUninstallKey[kUninstallKeyCount];
    // In: the proposed folder. Out, after IDOK: the edit's text as it stands, unchecked.
    CString m_strFolder;
    // The update's folder text, shown above the lists.
    CString m_strMessage;
    CString m_strPicture;

    // DoModal gives IDOK ("次へ"), IDC_BACK ("戻る") or IDCANCEL (the Escape key).

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnPaint() override;

private:
    void OnSelchangeDriveList();
    void OpenFolder();
    void OnBack();
    // Refills the folder list with "[name]" entries of the folders that "x:<pattern>" finds,
    // x being the drive letter of `driveEntry`.
    void FillFolderList(const CString& driveEntry, const char* pattern);
    void ProposeUninstallFolder();
    void RestoreStartDrive() const;

    CListBox m_listFolder;
    CListBox m_listDrive;
    int m_nStartDrive = 0;        // 1 = A; 0 when the current directory had no drive (a UNC path)
    CString m_strStartDirectory;  // with no start drive: the directory to return to
    CString m_strProgramDirectory;
};
