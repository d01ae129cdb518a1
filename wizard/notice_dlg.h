#pragma once
// The first wizard step: the update's notes, with "開始" to go on and "取消" to give up.
#include "framework/cstring.h"
#include "framework/dialog.h"

class CNoticeDlg : public CDialog {
public:
    // Picture names are relative to `programDirectory`, which ends as the program directory
    // does (a backslash, or the colon of a drive root).
    explicit CNoticeDlg(const CString& programDirectory);

    CString m_strMessage;
    CString m_strPicture;
    // The update's master-adjust flag: a number, 0 (or no number) for a plain update.
    CString m_strMasterAdjust;

protected:
    BOOL OnInitDialog() override;
    bool OnPaint() override;

private:
    CString m_strProgramDirectory;
};
