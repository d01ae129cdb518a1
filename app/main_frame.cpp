#include "app/main_frame.h"

#include "framework/program_directory.h"
#include "framework/text_file.h"
#include "res/resource.h"

bool CMainFrame::Create(bool runWizard) {
    m_bRunWizard = runWizard;
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    HICON icon = ::LoadIconA(instance, MAKEINTRESOURCEA(IDR_MAINFRAME));
    const char* cls = RegisterClass("MendorFrame", 0, nullptr, icon);
    // The style is WS_VISIBLE alone: an overlapped window whose caption has no buttons. It starts
    // out as large as the work area too, so that nothing (a start-up show command that restores
    // the first window, for one) can leave it smaller than the screen.
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return CreateEx(0, cls, "", WS_VISIBLE, work.left, work.top, work.right - work.left,
                    work.bottom - work.top, nullptr, nullptr);
}

int CMainFrame::OnCreate() {
    if (!m_view.Create(m_hWnd, m_bRunWizard)) return -1;
    ::SetMenu(m_hWnd, nullptr);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    ::GetWindowPlacement(m_hWnd, &placement);
    placement.showCmd = SW_SHOWMAXIMIZED;
    placement.ptMaxPosition = POINT{0, 0};
    ::SetWindowPlacement(m_hWnd, &placement);
    PostMessage(WM_COMMAND, ID_SET_TITLE);
    return 0;
}

void CMainFrame::OnSetTitle() {
    CString title;
    ReadFirstLine((ProgramDirectory() + "info.txt").c_str(), title);
    SetWindowText(title);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate();
        case WM_SIZE:
            if (m_view.m_hWnd) {
                ::MoveWindow(m_view.m_hWnd, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            }
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == ID_SET_TITLE) {
                OnSetTitle();
                return 0;
            }
            break;
        case WM_CLOSE:
            // Alt+F4 or the taskbar while the update runs: ending the program then would leave
            // the product half updated. The user is asked whether to cancel the update instead;
            // the program ends once the product is put back.
            if (m_view.Running()) {
                m_view.AskToStop();
                return 0;
            }
            break;
        case WM_QUERYENDSESSION:
            // The same at the end of the session, which waits for the product to be put back.
            if (m_view.Running()) {
                m_view.AskToStop();
                return FALSE;
            }
            break;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
    }
    return Default(message, wParam, lParam);
}
