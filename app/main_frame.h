#pragma once
// The main frame: a maximized window with a title bar and nothing else (no menu, no system menu,
// no sizing border), titled with the first line of info.txt, holding the view.
#include "framework/window.h"
#include "wizard/mendor_view.h"

class CMainFrame : public CWnd {
public:
    CMainFrame() = default;
    bool Create();
    CMendorView& View() { return m_view; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int OnCreate();
    void OnSetTitle();

    CMendorView m_view;
};
