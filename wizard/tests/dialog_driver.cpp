/*
 * Drives a modal dialog from inside its own modal loop. RunModal points a global at a Run on its
 * stack and starts a thread timer, and OnTick, called as that loop pumps messages, looks for the
 * thread's first visible dialog window. Once found, OnTick waits kSettleTicks ticks, forces
 * painting and calls the test's callback once; if the dialog is still open kGiveUpTicks ticks
 * later, it ends it with kLeftOpen. The timer is killed and the global cleared only after DoModal
 * returns. The other helpers read texts, control rectangles and pixels, and save the window's
 * image as a bitmap file.
 */
#include "wizard/tests/dialog_driver.h"

#include "framework/app.h"
#include "tests/support/test_support.h"

namespace dialog_testing {
namespace {

// At 50 ms a tick, settling takes about 200 ms and giving up takes about 10 s.
constexpr UINT kTick = 50;         // ms
constexpr int kSettleTicks = 4;    // after the dialog is first seen
constexpr int kGiveUpTicks = 200;  // after the inspection

// `ticks` counts from when the dialog is found, then again from zero after the inspection.
struct Run {
    std::function<void(HWND)> whenShown;
    HWND dialog = nullptr;
    int ticks = 0;
    bool inspected = false;
};
// A timer with no window gets no data of its own, so OnTick finds its state here; it is set only
// while RunModal runs.
Run* g_run = nullptr;

// "#32770" is the system dialog class. Returning FALSE stops the enumeration at the first visible
// dialog.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    char className[16] = {};
    ::GetClassNameA(window, className, sizeof className);
    if (std::string(className) == "#32770" && ::IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Until a dialog is found, ticks only search and are not counted.
void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
    Run& run = *g_run;
    if (!run.dialog) {
        ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog,
                            reinterpret_cast<LPARAM>(&run.dialog));
        return;
    }
    ++run.ticks;
    if (!run.inspected && run.ticks >= kSettleTicks) {
        run.inspected = true;
        ::UpdateWindow(run.dialog);
        ::GdiFlush();
        // The callback runs inside the modal loop, so messages it posts are handled only after it
        // returns.
        run.whenShown(run.dialog);
        run.ticks = 0;
    } else if (run.inspected && run.ticks >= kGiveUpTicks && ::IsWindow(run.dialog)) {
        ::EndDialog(run.dialog, kLeftOpen);
    }
}

}  // namespace

// The timer must exist before DoModal, which blocks until the dialog ends; `g_run` must be cleared
// before `run` leaves scope.
INT_PTR RunModal(CDialog& dialog, std::function<void(HWND)> whenShown) {
    Run run;
    run.whenShown = std::move(whenShown);
    g_run = &run;
    UINT_PTR timer = ::SetTimer(nullptr, 0, kTick, OnTick);
    INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, timer);
    g_run = nullptr;
    return result;
}

// Posted, not sent, so the click is handled by the modal loop after the callback returns.
void Click(HWND dialog, int buttonId) {
    ::PostMessageA(::GetDlgItem(dialog, buttonId), BM_CLICK, 0, 0);
}

std::string WindowText(HWND window) {
    // One more than the length leaves room for the terminator; the resize keeps only the
    // characters copied.
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

std::vector<std::string> ControlTexts(HWND dialog, const char* className) {
    std::vector<std::string> texts;
    // Walks only the dialog's direct children, in their window order; class names are compared
    // without case.
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        ::GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, className) == 0) texts.push_back(WindowText(child));
    }
    return texts;
}

RECT DialogUnitsToPixels(HWND dialog, int x, int y, int width, int height) {
    // The dialog manager converts position and size separately, each rounded on its own.
    RECT r = {x, y, width, height};
    ::MapDialogRect(dialog, &r);
    // MapDialogRect converts width and height as if they were coordinates. For example, x 7 and
    // width 38 give right = pixels(7) + pixels(38), not pixels(45).
    return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
}

RECT ControlRect(HWND dialog, int id) {
    RECT r = {};
    HWND control = ::GetDlgItem(dialog, id);
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

COLORREF ControlPixel(HWND dialog, int id, int x, int y) {
    HWND control = ::GetDlgItem(dialog, id);
    // The control's own client DC, so x and y are relative to the control.
    HDC dc = ::GetDC(control);
    COLORREF colour = ::GetPixel(dc, x, y);
    ::ReleaseDC(control, dc);
    return colour;
}

std::string SaveScreenshot(HWND window, const std::string& fileName) {
    RECT r;
    ::GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    // A positive height makes the image bottom-up, as bitmap files store it.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    void* bits = nullptr;
    HDC windowDc = ::GetWindowDC(window);
    HDC memoryDc = ::CreateCompatibleDC(windowDc);
    HBITMAP image = ::CreateDIBSection(windowDc, reinterpret_cast<BITMAPINFO*>(&info),
                                       DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = ::SelectObject(memoryDc, image);
    ::BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
    ::GdiFlush();
    // Rows are padded to 4 bytes: a width of 101 gives 303 bytes, rounded up to 304.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    const size_t imageBytes = rowBytes * static_cast<size_t>(height);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    // The pixels follow the two headers directly, since a 24-bit image has no colour table.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = static_cast<DWORD>(file.bfOffBits + imageBytes);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    bytes.append(static_cast<const char*>(bits), imageBytes);
    ::SelectObject(memoryDc, previous);
    ::DeleteObject(image);
    ::DeleteDC(memoryDc);
    ::ReleaseDC(window, windowDc);

    CString program = GetModulePath();
    // Keeps the program's path up to and including its last backslash.
    std::string path = program.str().substr(0, program.str().rfind('\\') + 1) + fileName;
    return testing_support::WriteFileBytes(path, bytes) ? path : std::string();
}

}  // namespace dialog_testing
