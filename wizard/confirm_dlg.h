#pragma once
// The last wizard step: names the folder to be updated, with "更新" to run the update and
// "戻る" to go back to the folder step.
#include "framework/cstring.h"
#include "framework/dialog.h"

class CConfirmDlg : public CDialog {
public:
    // Picture names are relative to `programDirectory`, which ends as the program directory
    // does (a backslash, or the colon of a drive root).
    explicit CConfirmDlg(const CString& programDirectory);

    CString m_strFolder;
    CString m_strPicture;

protected:
    BOOL OnInitDialog() override;
    bool OnPaint() override;

private:
    CString m_strProgramDirectory;
};
