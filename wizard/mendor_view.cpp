#include "wizard/mendor_view.h"

#include "framework/program_directory.h"
#include "engine/undo_update.h"
#include "engine/update_run.h"
#include "picture/bitmap_draw.h"
#include "res/resource.h"
#include "update/load_update_record.h"
#include "wizard/confirm_dlg.h"
#include "wizard/folder_dlg.h"
#include "wizard/notice_dlg.h"
#include "wizard/sent_prompt.h"

namespace {

// How often the progress panel shows the run's latest state.
constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressIntervalMs = 100;

}  // namespace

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
    m_panel.Create(m_hWnd);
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
    for (int i = 0; i < kUninstallKeyCount; ++i)
        dlg.m_strUninstallKey[i] = m_record.m_strUninstallKey[i];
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
            StartUpdate();
            break;
        case IDCANCEL:
            PostStep(ID_STEP_FOLDER);
            break;
        default:
            CloseProgram();
            break;
    }
}

void CMendorView::StartUpdate() {
    if (m_thread) return;
    BeginWaitCursor();
    m_programDirectory = ProgramDirectory();
    m_progress.Reset(m_bUndo ? "更新前に戻しています" : "準備中");
    m_panel.Show(m_progress.Read());
    ::SetTimer(m_hWnd, kProgressTimer, kProgressIntervalMs, nullptr);
    m_thread = ::CreateThread(nullptr, 0, UpdateThread, this, 0, nullptr);
    if (!m_thread) {
        // No thread to be had: the update runs here, as one long call.
        OnUpdateDone(Run(*this));
    }
}

int CMendorView::Run(UserPrompt& prompt) {
    if (m_bUndo) return ::UndoUpdate(m_record.m_strDestFolder, m_record.m_strSettingsFile, prompt);
    return ::RunUpdate(m_record, m_programDirectory, prompt, m_hWnd, &m_progress);
}

DWORD WINAPI CMendorView::UpdateThread(void* param) {
    auto* view = static_cast<CMendorView*>(param);
    SentPrompt prompt(view->m_hWnd);
    const int result = view->Run(prompt);
    ::PostMessageA(view->m_hWnd, WM_RUN_DONE, static_cast<WPARAM>(result), 0);
    return 0;
}

void CMendorView::OnUpdateDone(int result) {
    if (m_thread) {
        ::WaitForSingleObject(m_thread, INFINITE);
        ::CloseHandle(m_thread);
        m_thread = nullptr;
    }
    ::KillTimer(m_hWnd, kProgressTimer);
    m_panel.Hide();
    EndWaitCursor();
    if (result == kRunClose) {
        CloseProgram();
    } else {
        PostStep(ID_STEP_FOLDER);
    }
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
        case WM_SIZE:
            m_panel.Place();
            break;
        case WM_TIMER:
            if (wParam == kProgressTimer) {
                m_panel.Show(m_progress.Read());
                return 0;
            }
            break;
        case WM_RUN_ASK: {
            const auto* request = reinterpret_cast<const PromptRequest*>(lParam);
            return Ask(request->text, request->caption, request->buttons);
        }
        case WM_RUN_DONE:
            OnUpdateDone(static_cast<int>(wParam));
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
