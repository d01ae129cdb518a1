#include "wizard/mendor_view.h"

#include "app/program_directory.h"
#include "engine/undo_update.h"
#include "engine/update_run.h"
#include "picture/bitmap_draw.h"
#include "res/resource.h"
#include "update/load_update_record.h"
#include "wizard/confirm_dlg.h"
#include "wizard/folder_dlg.h"
#include "wizard/notice_dlg.h"

bool CMendorView::Create(HWND parentFrame, bool runWizard) {
    m_bRunWizard = runWizard;
    const char* cls = RegisterClass("MendorView", CS_HREDRAW | CS_VREDRAW,
                                    reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
    RECT client;
    ::GetClientRect(parentFrame, &client);
    return CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, client.right,
                    client.bottom, parentFrame, nullptr);
}

int CMendorView::OnCreate() {
    LoadUpdateRecord(m_record, (ProgramDirectory() + "info.txt").c_str());
    if (m_bRunWizard) PostStep(ID_STEP_NOTICE);
    return 0;
}

void CMendorView::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    DrawBitmapFile(dc, client, ProgramDirectory() + m_record.m_strViewPicture, SRCCOPY);
    ::EndPaint(m_hWnd, &paint);
}

void CMendorView::OnStepNotice() {
    CNoticeDlg dlg(ProgramDirectory());
    dlg.m_strMasterAdjust = m_record.m_strMasterAdjust;
    dlg.m_strMessage = m_record.m_strNoticeText;
    dlg.m_strPicture = m_record.m_strNoticePicture;
    if (dlg.DoModal() == IDOK) {
        PostStep(ID_STEP_FOLDER);
    } else {
        CloseProgram();
    }
}

void CMendorView::OnStepFolder() {
    CFolderDlg dlg(ProgramDirectory());
    for (int i = 0; i < kUninstallKeyCount; ++i) dlg.m_strUninstallKey[i] = m_record.m_strUninstallKey[i];
    dlg.m_strMessage = m_record.m_strFolderText;
    dlg.m_strFolder = m_record.m_strDestFolder;
    dlg.m_strPicture = m_record.m_strFolderPicture;
    dlg.m_canUndo = [this](const CString& folder) {
        return CanUndoLastUpdate(folder, m_record.m_strSettingsFile);
    };
    switch (dlg.DoModal()) {
        case IDOK:
            m_record.m_strDestFolder = dlg.m_strFolder;
            m_bUndo = dlg.m_bUndo;
            PostStep(ID_STEP_CONFIRM);
            break;
        case IDC_BACK:
        case IDCANCEL:
            // The folder dialog has no cancel button; Escape goes back like "戻る" rather than
            // leaving the user with no dialog and no way to close the program.
            PostStep(ID_STEP_NOTICE);
            break;
        default:
            // The dialog could not be shown at all.
            CloseProgram();
            break;
    }
}

void CMendorView::OnStepConfirm() {
    CConfirmDlg dlg(ProgramDirectory());
    dlg.m_strFolder = m_record.m_strDestFolder;
    dlg.m_strPicture = m_record.m_strConfirmPicture;
    switch (dlg.DoModal()) {
        case IDOK:
            if ((m_bUndo ? UndoLastUpdate() : RunUpdate()) == kRunClose) {
                CloseProgram();
            } else {
                PostStep(ID_STEP_FOLDER);
            }
            break;
        case IDCANCEL:
            PostStep(ID_STEP_FOLDER);
            break;
        default:
            CloseProgram();
            break;
    }
}

int CMendorView::RunUpdate() { return ::RunUpdate(m_record, ProgramDirectory(), *this, m_hWnd); }

int CMendorView::UndoLastUpdate() {
    return ::UndoUpdate(m_record.m_strDestFolder, m_record.m_strSettingsFile, *this);
}

int CMendorView::Ask(const char* text, const char* caption, unsigned buttons) {
    return MessageBox(text, caption, buttons);
}

LRESULT CMendorView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate();
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case ID_STEP_NOTICE:
                    OnStepNotice();
                    return 0;
                case ID_STEP_FOLDER:
                    OnStepFolder();
                    return 0;
                case ID_STEP_CONFIRM:
                    OnStepConfirm();
                    return 0;
            }
            break;
    }
    return Default(message, wParam, lParam);
}
