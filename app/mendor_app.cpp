/*
 * Starts the program: records its folder, then creates the main frame and shows it as the main
 * window.
 */
#include "app/mendor_app.h"

#include "framework/program_directory.h"

BOOL CMendorApp::InitInstance() {
    // This must come first, because the frame's title reads info.txt from ProgramDirectory().
    SetProgramDirectory(ProgramDirectoryOf(GetModulePath()));
    if (!m_frame.Create()) return FALSE;
    m_pMainWnd = &m_frame;
    ::ShowWindow(m_frame.m_hWnd, SW_SHOW);
    ::UpdateWindow(m_frame.m_hWnd);
    return TRUE;
}
