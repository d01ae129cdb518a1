/*
 * Builds a child window of the view: a bold step line, two path lines shortened with ellipses, a
 * bar from 0 to 1000 and a キャンセル button. Create makes it hidden. Show sets only what changed, and
 * on its first call after a hide it places and reveals the panel. A click on the button goes to
 * the view, which decides what to do. The panel owns its two fonts and deletes them when it is
 * destroyed.
 */
#include "wizard/progress_panel.h"

#include <commctrl.h>

#include "res/resource.h"

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 164;
constexpr int kMargin = 16;
constexpr int kLine = 22;
constexpr int kBarHeight = 20;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 26;

HFONT MakeFont(int weight) {
    // A negative height asks for a character height of 15 units rather than a cell height.
    return ::CreateFontA(-15, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         VARIABLE_PITCH | FF_SWISS, "ＭＳ Ｐゴシック");
}

}  // namespace

CProgressPanel::~CProgressPanel() {
    // The view may already have destroyed this child along with itself.
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    if (m_font) ::DeleteObject(m_font);
    if (m_boldFont) ::DeleteObject(m_boldFont);
}

bool CProgressPanel::Create(HWND view) {
    // Registers the progress bar class, which must happen before the bar is created.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    const char* cls = RegisterClass("MendorProgressPanel", 0,
                                    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    // No WS_VISIBLE: the panel stays hidden until the first Show.
    if (!CreateEx(WS_EX_DLGMODALFRAME, cls, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, kWidth, kHeight,
                  view, reinterpret_cast<HMENU>(IDC_PROGRESS_PANEL)))
        return false;
    m_font = MakeFont(FW_NORMAL);
    m_boldFont = MakeFont(FW_BOLD);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int width = client.right - 2 * kMargin;
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    const struct {
        int id;
        DWORD style;
        HFONT font;
    } lines[] = {
        {IDC_PROGRESS_STEP, 0, m_boldFont},
        {IDC_PROGRESS_FILE, SS_PATHELLIPSIS, m_font},
        {IDC_PROGRESS_SOURCE, SS_PATHELLIPSIS, m_font},
    };
    // The texts sit at y 8, 30 and 52. The bar sits at 78 to 98, and the button at 106 to 132,
    // right-aligned.
    int y = kMargin / 2;
    for (const auto& line : lines) {
        HWND text = ::CreateWindowExA(
            0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | line.style, kMargin, y, width,
            kLine, m_hWnd, reinterpret_cast<HMENU>(line.id), instance, nullptr);
        ::SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(line.font), FALSE);
        y += kLine;
    }
    HWND bar = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | PBS_SMOOTH,
                                 kMargin, y + 4, width, kBarHeight, m_hWnd,
                                 reinterpret_cast<HMENU>(IDC_PROGRESS_BAR), instance, nullptr);
    ::SendMessageA(bar, PBM_SETRANGE32, 0, 1000);
    HWND cancel = ::CreateWindowExA(
        0, "BUTTON", "キャンセル", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
        client.right - kMargin - kButtonWidth, y + 4 + kBarHeight + 8, kButtonWidth, kButtonHeight,
        m_hWnd, reinterpret_cast<HMENU>(IDC_PROGRESS_CANCEL), instance, nullptr);
    ::SendMessageA(cancel, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    return true;
}

void CProgressPanel::Place() const {
    if (!m_hWnd) return;
    RECT view;
    ::GetClientRect(GetParent(), &view);
    // Low in the view: the message boxes of the run, centred on the screen, leave it in sight.
    const int x = (view.right - kWidth) / 2;
    // For example, a 640×480 view gives x = (640 − 520) / 2 = 60 and y = 360 − 82 = 278. A view
    // too small for the panel clamps both to 0.
    const int y = view.bottom * 3 / 4 - kHeight / 2;
    ::SetWindowPos(m_hWnd, HWND_TOP, x > 0 ? x : 0, y > 0 ? y : 0, 0, 0,
                   SWP_NOSIZE | SWP_NOACTIVATE);
}

void CProgressPanel::SetItemText(int id, const CString& text) const {
    char shown[MAX_PATH * 2] = {};
    ::GetWindowTextA(Item(id), shown, sizeof shown);
    // Unchanged texts are not set again: the panel would flicker at every refresh.
    if (text.str() != shown) ::SetWindowTextA(Item(id), text);
}

void CProgressPanel::Show(const ProgressView& progress) {
    if (!progress.shown) {
        Hide();
        return;
    }
    HWND cancel = Item(IDC_PROGRESS_CANCEL);
    // IsWindowEnabled returns a BOOL, so it is turned into a bool before the comparison. The state
    // changes only when it differs.
    if ((::IsWindowEnabled(cancel) != FALSE) != progress.canStop)
        ::EnableWindow(cancel, progress.canStop);
    SetItemText(IDC_PROGRESS_STEP, progress.step);
    SetItemText(IDC_PROGRESS_FILE, progress.file);
    SetItemText(IDC_PROGRESS_SOURCE, progress.source);
    HWND bar = Item(IDC_PROGRESS_BAR);
    // The bar is moved only when its position differs, in the same way as the texts.
    if (::SendMessageA(bar, PBM_GETPOS, 0, 0) != progress.permille)
        ::SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(progress.permille), 0);
    // SW_SHOWNA shows the panel without activating it, so the focus stays where it is.
    if (!::IsWindowVisible(m_hWnd)) {
        Place();
        ::ShowWindow(m_hWnd, SW_SHOWNA);
    }
}

LRESULT CProgressPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_PROGRESS_CANCEL) {
        // The view decides: it asks the user first.
        ::PostMessageA(GetParent(), WM_COMMAND, IDC_PROGRESS_CANCEL, 0);
        return 0;
    }
    // The static texts are painted on the button-face colour of the panel's class brush.
    if (message == WM_CTLCOLORSTATIC) {
        // The texts on the panel's own face.
        HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    return Default(message, wParam, lParam);
}
