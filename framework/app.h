#pragma once
// The application object: start-up through InitInstance, then the message loop.
#include <windows.h>

#include "framework/cstring.h"
#include "framework/window.h"

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() = 0;
    // Runs the message loop until WM_QUIT; returns its exit code.
    virtual int Run();

    CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();

// Full path of the running program file, whatever its length.
CString GetModulePath();

// The program's entry: starts the one application object and runs it.
int AfxWinMain();
