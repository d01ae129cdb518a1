#pragma once
// The view: fills the main frame, owns the update record for the life of the program, paints
// the update's picture and runs the wizard's steps (notice, folder, confirm, update run) as
// commands it posts to itself. Messages of the update run are message boxes owned by the view.
#include "engine/user_prompt.h"
#include "framework/window.h"
#include "update/update_record.h"

class CMendorView : public CWnd, public UserPrompt {
public:
    CMendorView() = default;
    // runWizard false: the view loads the record and paints, but starts no step (for tests of
    // the frame).
    bool Create(HWND parentFrame, bool runWizard = true);

    // Runs the update on the confirmed folder: 1 when the program is to close, 0 to go back to
    // the folder step.
    int RunUpdate();
    // Instead of the update, puts the product back as it was before its last update; the same
    // results.
    int UndoLastUpdate();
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
    void PostStep(int step) { PostMessage(WM_COMMAND, static_cast<WPARAM>(step)); }
    // Ends the program: the frame closes and takes the view with it.
    void CloseProgram() { ::PostMessageA(GetParent(), WM_CLOSE, 0, 0); }

    bool m_bRunWizard = true;
    // The folder step ticked "更新前に戻す": the confirm step undoes instead of updating.
    bool m_bUndo = false;
};
