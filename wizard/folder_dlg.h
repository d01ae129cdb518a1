#pragma once
// The second wizard step: where the product to be updated is installed. The edit proposes a
// folder (from the uninstall entries, else the update's own); the user may type another or
// browse: picking a drive lists its root's folders, picking a folder opens it.
//
// Browsing moves the process's current drive and the drives' own current directories, as the
// C runtime keeps them; every ending makes the drive that was current at the start current
// again (started from a network folder, which has no drive, that folder's share root), and
// each browsed drive keeps the last folder reached on it.
//
// The check box "更新前に戻す" shows only while the folder in the edit holds a product whose
// last update can be undone; it then sits between "戻る" and "次へ".
#include <functional>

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
    // Whether the product in a folder (the edit's text) can be put back as it was before its
    // last update; unset: never.
    std::function<bool(const CString& folder)> m_canUndo;
    // Out, after IDOK: the check box "更新前に戻す" was shown and ticked.
    bool m_bUndo = false;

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
    // Shows the check box, enabled, when the edit's folder can be undone; else hides it,
    // disabled and unticked.
    void OfferUndo();
    // Moves the check box between "戻る" and "次へ", as wide as its text needs.
    void PlaceUndoCheck();

    CListBox m_listFolder;
    CListBox m_listDrive;
    int m_nStartDrive = 0;        // 1 = A; 0 when the current directory had no drive (a UNC path)
    CString m_strStartDirectory;  // with no start drive: the directory to return to
    CString m_strProgramDirectory;
};
