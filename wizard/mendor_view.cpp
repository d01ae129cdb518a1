/*
 * Runs the wizard as WM_COMMAND steps the view posts to itself: notice, folder, confirm, then a
 * run that updates, undoes the last update or puts back a run cut short. StartUpdate resets the
 * shared RunProgress, starts a 100 ms timer that refreshes the panel from a locked copy of it, and
 * starts UpdateThread. That thread calls Run with a SentPrompt and posts WM_RUN_DONE with the
 * result. OnUpdateDone waits for the thread, hides the panel and then closes the program or posts
 * the next step. Questions that reach the window as WM_RUN_ASK are answered with message boxes on
 * the interface thread.
 */
#include "wizard/mendor_view.h"

#include "engine/engine_messages.h"
#include "engine/interrupted_run.h"
#include "engine/run_stop.h"
#include "engine/system_location.h"
#include "engine/undo_update.h"
#include "engine/update_journal.h"
#include "engine/update_run.h"
#include "framework/program_directory.h"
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

// The run's file operations, each also told to the progress: while the product is put back,
// they move its bar.
class ReportedFiles : public FileOperations {
  public:
    explicit ReportedFiles(RunProgress& progress) : m_progress(progress) {}

  protected:
    // Never refuses an operation; only its name goes to the progress, which counts it while the
    // product is put back.
    bool Allow(const char* operation, const CString&) override {
        m_progress.FileOperation(operation);
        return true;
    }

  private:
    RunProgress& m_progress;
};

}  // namespace

bool CMendorView::Create(HWND parentFrame, bool runWizard) {
    m_bRunWizard = runWizard;
    // CS_HREDRAW and CS_VREDRAW repaint the whole client area on a resize, because the picture is
    // drawn to the client rectangle.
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
    // Posted rather than called, so the first step runs from the message loop once creation has
    // returned.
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
    if (!m_bStartChecked) {
        // The folder the uninstall entries propose is known from the start: a run cut short
        // there is put back before anything is asked.
        m_bStartChecked = true;
        CString proposed;
        // When a cut-short run is found, recovery starts and RecoverFirst stores ID_STEP_NOTICE,
        // so this step comes back after it; m_bStartChecked keeps the check from running a second
        // time.
        if (ProposeUninstallFolder(m_record.m_strUninstallKey, kUninstallKeyCount, proposed) &&
            RecoverFirst(proposed, ID_STEP_NOTICE))
            return;
    }
    CNoticeDlg dlg(ProgramDirectory());
    dlg.m_strMasterAdjust = m_record.m_strMasterAdjust;
    dlg.m_strMessage = m_record.m_strNoticeText;
    dlg.m_strPicture = m_record.m_strNoticePicture;
    // Any answer other than "開始" ends the program.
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
    // The lambda captures this. It is used only while dlg, a local of this call, lives.
    dlg.m_canUndo = [this](const CString& folder) {
        return CanUndoLastUpdate(folder, m_record.m_strSettingsFile);
    };
    switch (dlg.DoModal()) {
        case IDOK:
            m_record.m_strDestFolder = dlg.m_strFolder;
            m_bUndo = dlg.m_bUndo;
            // When the chosen folder holds a cut-short run, that run is put back first, and
            // ID_STEP_CONFIRM follows from OnUpdateDone instead of being posted here.
            if (!RecoverFirst(m_record.m_strDestFolder, ID_STEP_CONFIRM)) PostStep(ID_STEP_CONFIRM);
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
        // Any result other than IDOK or IDCANCEL ends the program.
        default:
            CloseProgram();
            break;
    }
}

bool CMendorView::RecoverFirst(const CString& folder, int next) {
    // Returns false while a run's thread exists, so a recovery never starts over a run that is
    // still going.
    if (m_thread || !HasInterruptedRun(folder, m_record.m_strSettingsFile)) return false;
    m_bRecover = true;
    m_strRecoverFolder = folder;
    m_nAfterRecovery = next;
    StartUpdate();
    return true;
}

void CMendorView::StartUpdate() {
    if (m_thread) return;
    BeginWaitCursor();
    m_programDirectory = ProgramDirectory();
    // Only a real update may be stopped; an undo or a recovery starts with canStop false and the
    // text "更新前に戻しています".
    const bool update = !m_bUndo && !m_bRecover;
    m_progress.Reset(update ? "準備中" : "更新前に戻しています", update);
    m_panel.Show(m_progress.Read());
    ::SetTimer(m_hWnd, kProgressTimer, kProgressIntervalMs, nullptr);
    // The thread reads m_programDirectory, which is set above before the thread starts.
    m_thread = ::CreateThread(nullptr, 0, UpdateThread, this, 0, nullptr);
    if (!m_thread) {
        // No thread to be had: the update runs here, as one long call.
        OnUpdateDone(Run(*this));
    }
}

int CMendorView::Run(UserPrompt& prompt) {
    // Lives on the run's stack, so it lasts for every file operation of the run.
    ReportedFiles files(m_progress);
    if (m_bRecover)
        return RecoverInterruptedProduct(m_strRecoverFolder, m_record.m_strSettingsFile, prompt,
                                         files, &m_progress);
    if (m_bUndo) {
        SettingsLocation location;
        // The restore bar gets its total from the journal only when the settings can be located;
        // otherwise Restoring is never called and FileOperation does not move the bar.
        if (LocateWithNameRule(m_record.m_strDestFolder, m_record.m_strSettingsFile, location))
            m_progress.Restoring(JournalSteps(LastJournalFolder(location.targetFolder)));
        return ::UndoUpdate(m_record.m_strDestFolder, m_record.m_strSettingsFile, prompt, files);
    }
    LzhArchiveLibrary archive(m_hWnd, &m_progress);
    RunContext context;
    context.files = &files;
    context.progress = &m_progress;
    return ::RunUpdate(m_record, m_programDirectory, prompt, archive, context);
}

DWORD WINAPI CMendorView::UpdateThread(void* param) {
    auto* view = static_cast<CMendorView*>(param);
    // Runs on the worker thread. The result is posted, so OnUpdateDone runs on the interface
    // thread.
    SentPrompt prompt(view->m_hWnd);
    const int result = view->Run(prompt);
    ::PostMessageA(view->m_hWnd, WM_RUN_DONE, static_cast<WPARAM>(result), 0);
    return 0;
}

void CMendorView::OnUpdateDone(int result) {
    // The MessageBox in AskToStop runs its own message loop, and WM_RUN_DONE can arrive inside it.
    // The thread handle and the panel are kept until AskToStop delivers the deferred result.
    if (m_bAskingStop) {
        // The question whether to cancel is still shown: the run's end waits for its answer.
        m_bDonePending = true;
        m_nPendingResult = result;
        return;
    }
    // m_thread is null when the run was made inline. Otherwise the thread posted its result and
    // then returns, so this wait only covers its exit.
    if (m_thread) {
        ::WaitForSingleObject(m_thread, INFINITE);
        ::CloseHandle(m_thread);
        m_thread = nullptr;
    }
    ::KillTimer(m_hWnd, kProgressTimer);
    m_panel.Hide();
    EndWaitCursor();
    // Read before it is cleared, because the next step depends on it.
    const bool recovered = m_bRecover;
    m_bRecover = false;
    if (result == kRunClose) {
        CloseProgram();
    } else {
        // For example, a recovery started at the notice step posts ID_STEP_NOTICE again; an
        // ordinary run goes back to the folder step.
        PostStep(recovered ? m_nAfterRecovery : ID_STEP_FOLDER);
    }
}

void CMendorView::AskToStop() {
    // Nothing is asked without a running thread, twice at once, or when the run can no longer
    // stop.
    if (!m_thread || m_bAskingStop || !m_progress.Read().canStop) return;
    m_bAskingStop = true;
    const int answer =
        MessageBox(kMsgConfirmCancel, kCaptionConfirm, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    m_bAskingStop = false;
    // If restoring began while the box was open, canStop is false by then and RequestStop refuses.
    if (answer == IDYES) m_progress.RequestStop();
    m_panel.Show(m_progress.Read());
    if (m_bDonePending) {
        m_bDonePending = false;
        OnUpdateDone(m_nPendingResult);
    }
}

// Used for WM_RUN_ASK, and directly as the prompt when StartUpdate runs the update inline.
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
            // break, not return, so that Default also handles WM_SIZE.
            break;
        case WM_TIMER:
            if (wParam == kProgressTimer) {
                m_panel.Show(m_progress.Read());
                return 0;
            }
            break;
        case WM_RUN_ASK: {
            // lParam carries the request. The message box's answer becomes the message's result.
            const auto* request = reinterpret_cast<const PromptRequest*>(lParam);
            // Once the product was put back, the panel says nothing more under the outcome.
            m_progress.Asking();
            m_panel.Show(m_progress.Read());
            return Ask(request->text, request->caption, request->buttons);
        }
        case WM_RUN_DONE:
            OnUpdateDone(static_cast<int>(wParam));
            return 0;
        case WM_COMMAND:
            // PostStep places the step id in wParam's low word.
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
                case IDC_PROGRESS_CANCEL:
                    AskToStop();
                    return 0;
            }
            break;
    }
    return Default(message, wParam, lParam);
}
