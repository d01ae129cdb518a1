/*
 * Binds each HWND to its CWnd: CreateEx passes the object as the creation parameter,
 * StaticWindowProc stores it as a window property at WM_NCCREATE, finds it again with FromHandle,
 * forwards messages to the virtual WindowProc and unbinds it at WM_NCDESTROY. A process-wide
 * counter drives the wait cursor, which the shared procedure shows in answer to WM_SETCURSOR while
 * the counter is above zero, for objectless windows too.
 */
#include "framework/window.h"

#include <atomic>

namespace {
constexpr const char* kObjectProp = "MendorCWnd";
// Counted from the interface thread and from a long job's own thread.
std::atomic<int> g_waitDepth{0};
HCURSOR g_cursorBeforeWait = nullptr;
}  // namespace

CWnd::~CWnd() {
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        ::RemovePropA(m_hWnd, kObjectProp);
        ::DestroyWindow(m_hWnd);
    }
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<CWnd*>(::GetPropA(hwnd, kObjectProp)) : nullptr;
}

CString CWnd::GetWindowText() const {
    int n = ::GetWindowTextLengthA(m_hWnd);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    int got = ::GetWindowTextA(m_hWnd, &text[0], n + 1);
    // The copied text may be shorter than the reported length, so the string is cut to the count
    // actually copied; a failure gives an empty string.
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return CString(std::move(text));
}

const char* CWnd::RegisterClass(const char* name, UINT style, HBRUSH background, HICON icon) {
    WNDCLASSA wc = {};
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    if (::GetClassInfoA(instance, name, &wc)) return name;
    wc.style = style;
    wc.lpfnWndProc = StaticWindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    ::RegisterClassA(&wc);
    return name;
}

bool CWnd::CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menuOrId) {
    HWND hwnd = ::CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent,
                                  menuOrId, ::GetModuleHandleA(nullptr), this);
    return hwnd != nullptr;
}

LRESULT CWnd::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return Default(message, wParam, lParam);
}

LRESULT CALLBACK CWnd::StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = FromHandle(hwnd);
    // Messages arriving before WM_NCCREATE find no object and go to DefWindowProcA.
    if (!wnd && message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        wnd = static_cast<CWnd*>(create->lpCreateParams);
        if (wnd) {
            wnd->m_hWnd = hwnd;
            ::SetPropA(hwnd, kObjectProp, wnd);
        }
    }
    if (message == WM_SETCURSOR && g_waitDepth > 0) {
        ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
        return TRUE;
    }
    if (!wnd) return ::DefWindowProcA(hwnd, message, wParam, lParam);
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::RemovePropA(hwnd, kObjectProp);
        wnd->m_hWnd = nullptr;
        // The object may delete itself here, so wnd is not used after this call.
        wnd->PostNcDestroy();
    }
    return result;
}

void BeginWaitCursor() {
    if (g_waitDepth++ == 0) {
        g_cursorBeforeWait =
            ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    }
}

void EndWaitCursor() {
    // An End without a matching Begin is ignored, so the count never goes below zero.
    if (g_waitDepth == 0) return;
    if (--g_waitDepth == 0) {
        ::SetCursor(g_cursorBeforeWait
                        ? g_cursorBeforeWait
                        : ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    }
}

int WaitCursorDepth() { return g_waitDepth; }

CWaitCursor::CWaitCursor() { BeginWaitCursor(); }
CWaitCursor::~CWaitCursor() { EndWaitCursor(); }
