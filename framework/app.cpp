/*
 * Keeps the one application object reachable through a global that its constructor sets, starts it
 * and runs its message loop, and finds the program file's path.
 */
#include "framework/app.h"

#include <string>

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
    // Cleared only while this object is still the registered one, so destroying an older object
    // does not forget a newer one.
    if (g_app == this) g_app = nullptr;
}

int CWinApp::Run() {
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

CWinApp* AfxGetApp() { return g_app; }

CString GetModulePath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD n = ::GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0) return CString();
        if (n < path.size()) {
            path.resize(n);
            return CString(std::move(path));
        }
        // A count equal to the buffer size means the path was cut short, so the buffer doubles
        // (260, 520, …) until the whole path fits.
        path.resize(path.size() * 2);
    }
}

int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    // A program that cannot show its window (no display) has done nothing: not a success.
    if (!app || !app->InitInstance()) return 1;
    return app->Run();
}
