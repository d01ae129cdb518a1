#pragma once
// The main frame: a maximized window with a title bar and nothing else (no menu, no system menu,
// no sizing border), titled with the first line of info.txt, holding the view.
#include "framework/window.h"
#include "wizard/mendor_view.h"

class CMainFrame : public CWnd {
public:
    CMainFrame() = default;
    // runWizard false: the view starts no wizard step (for tests of the frame).
    bool Create(bool runWizard = true);
    CMendorView& View() { return m_view; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int OnCreate();
    void OnSetTitle();

    CMendorView m_view;
    bool m_bRunWizard = true;
};
