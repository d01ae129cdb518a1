#pragma once
// The view: fills the main frame, owns the update record for the life of the program, paints
// the update's picture and runs the wizard's steps (notice, folder, confirm, update run) as
// commands it posts to itself. The update runs on a thread of its own, so that the window keeps
// painting and answering while files are read from floppies; its questions and messages are
// message boxes the view shows, owned by the view. A progress panel shows how far it is.
#include "engine/user_prompt.h"
#include "framework/window.h"
#include "update/update_record.h"
#include "wizard/progress_panel.h"
#include "wizard/run_progress.h"

class CMendorView : public CWnd, public UserPrompt {
  public:
    CMendorView() = default;
    // runWizard false: the view loads the record and paints, but starts no step (for tests of
    // the frame).
    bool Create(HWND parentFrame, bool runWizard = true);

    // Starts the update on the confirmed folder (or, when the folder step asked for it, the undo
    // of the last update); when it ends, the program closes or goes back to the folder step.
    void StartUpdate();
    // True from the start of the update run to its end: the program must not close then.
    bool Running() const { return m_thread != nullptr; }
    // A request to close while the run goes on (キャンセル, Alt+F4, the end of the session): asks
    // the user whether to cancel the update; yes makes the run stop at the next file and put the
    // product back. Nothing is asked of a run that cannot stop (an undo, or putting back).
    void AskToStop();
    int Ask(const char* text, const char* caption, unsigned buttons) override;

    UpdateRecord m_record;

  protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    int OnCreate();
    void OnPaint();
    void OnStepNotice();
    void OnStepFolder();
    void OnStepConfirm();
    // The update or the undo, asking through prompt; the run's result.
    int Run(UserPrompt& prompt);
    void OnUpdateDone(int result);
    // A run of an update cut short before (killed, power lost) left the product in folder half
    // updated: it is put back now, on the run's thread, before the step `next`.
    bool RecoverFirst(const CString& folder, int next);
    static DWORD WINAPI UpdateThread(void* view);
    void PostStep(int step) { PostMessage(WM_COMMAND, static_cast<WPARAM>(step)); }
    // Ends the program: the frame closes and takes the view with it.
    void CloseProgram() { ::PostMessageA(GetParent(), WM_CLOSE, 0, 0); }

    bool m_bRunWizard = true;
    // The folder step ticked "更新前に戻す": the confirm step undoes instead of updating.
    bool m_bUndo = false;
    // Putting back a run cut short before, then the step m_nAfterRecovery.
    bool m_bRecover = false;
    int m_nAfterRecovery = 0;
    CString m_strRecoverFolder;
    bool m_bStartChecked = false;  // the proposed folder was looked at once, at the start
    // The question whether to cancel is shown; the run's end waits for its answer.
    bool m_bAskingStop = false;
    bool m_bDonePending = false;
    int m_nPendingResult = 0;
    HANDLE m_thread = nullptr;   // the update run's, while it runs
    CString m_programDirectory;  // read by the run's thread
    RunProgress m_progress;
    CProgressPanel m_panel;
};
