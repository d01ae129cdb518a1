#pragma once
// The window layer: a C++ object owns each HWND. One window procedure finds the object from the
// handle (stored at WM_NCCREATE) and hands every message to its virtual WindowProc.
#include <windows.h>

#include "framework/cstring.h"

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    static CWnd* FromHandle(HWND hwnd);

    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    void SetWindowText(const char* text) const { ::SetWindowTextA(m_hWnd, text); }
    CString GetWindowText() const;
    int MessageBox(const char* text, const char* caption, UINT type) const {
        return ::MessageBoxA(m_hWnd, text, caption, type);
    }
    HWND GetParent() const { return ::GetParent(m_hWnd); }

    HWND m_hWnd = nullptr;

protected:
    // Registers (once) a window class whose procedure is the layer's own.
    static const char* RegisterClass(const char* name, UINT style, HBRUSH background, HICON icon);
    bool CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                  int y, int width, int height, HWND parent, HMENU menuOrId);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the window is gone; the object may delete itself here.
    virtual void PostNcDestroy() {}

private:
    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam);
};

// Shows the wait cursor while it lives; nests.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// Counted wait cursor of the application: the arrow returns when the last Begin is ended.
void BeginWaitCursor();
void EndWaitCursor();
int WaitCursorDepth();
