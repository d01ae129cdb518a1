/*
 * Drives another process's windows from outside. MendorProcess starts the program and polls its
 * top-level windows until one dialog has been found on consecutive polls and has answered a
 * WM_NULL. Describe sorts that dialog by the controls it holds, and the free helpers read texts,
 * pick list entries, click buttons and copy the screen. AcceptEverything loops: wait for a screen,
 * record it as a Step, answer it, click OK, wait for the window to go, and pass it as `previous`
 * so the next wait skips it. AnswerProbe pings a window from its own thread and times each answer.
 */
#include "tests/e2e/wizard_driver.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "res/resource.h"

namespace wizard_driver {

namespace {

// The static control that holds a message box's text.
constexpr int kMessageBoxText = 0xFFFF;
// How long a message sent to the program may take (folder listings run inside the handler).
constexpr UINT kSendTimeoutMs = 60000;
// The pause between polls in WaitForScreen and WaitGone. A screen is accepted after at least two
// such pauses, so about 100 ms at the least.
constexpr DWORD kPollMs = 50;

// GetClassNameA truncates longer names to fit the buffer, so they simply fail to match the names
// compared here.
std::string ClassName(HWND window) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

// "#32770" is the Windows class of standard dialogs and message boxes, which is how they are told
// apart from the main frame.
bool IsDialog(HWND window) { return ClassName(window) == "#32770"; }

// Carries the filter into the EnumWindows callback and the first match back out; found stays null
// when nothing matches.
struct Search {
    DWORD processId;
    HWND previous;
    bool wantDialog;
    HWND found = nullptr;
};

// Returning FALSE stops EnumWindows at the first match, so among several candidates the one
// enumerated first wins.
BOOL CALLBACK VisitTopLevel(HWND window, LPARAM parameter) {
    Search& search = *reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !::IsWindowVisible(window)) return TRUE;
    if (IsDialog(window) != search.wantDialog) return TRUE;
    // Only dialogs skip `previous` and disabled windows. A dialog disabled behind its own message
    // box is not the one waiting for input, and the dialog just clicked may still be visible while
    // it closes.
    if (search.wantDialog && (window == search.previous || !::IsWindowEnabled(window))) return TRUE;
    search.found = window;
    return FALSE;
}

HWND FindTopLevel(DWORD processId, bool wantDialog, HWND previous) {
    Search search{processId, previous, wantDialog};
    ::EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// True once the window's thread has handled everything sent to it so far.
bool Settle(HWND window) {
    DWORD_PTR result = 0;
    // SendMessageTimeout returns 0 on a timeout or for a destroyed window, so a hung or vanishing
    // window never counts as settled.
    return ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &result) != 0;
}

// Adds a trailing backslash so file names can be appended; an empty path stays empty.
std::string Folder(const std::string& path) {
    return path.empty() || path.back() == '\\' ? path : path + "\\";
}

}  // namespace

// These words also name the screenshot files, as in 03-folder.bmp.
const char* ScreenName(Screen screen) {
    switch (screen) {
        case Screen::Notice:
            return "notice";
        case Screen::Folder:
            return "folder";
        case Screen::Confirm:
            return "confirm";
        case Screen::MessageBox:
            return "message";
        case Screen::Unknown:
            break;
    }
    return "unknown";
}

MendorProcess::~MendorProcess() { Release(); }

// Ends a still-running process before closing its handles, then zeroes m_info so that id(),
// handle() and Running() see no process. Both the destructor and Start depend on this.
void MendorProcess::Release() {
    if (m_info.hProcess) {
        Terminate();
        ::CloseHandle(m_info.hProcess);
        ::CloseHandle(m_info.hThread);
    }
    m_info = {};
}

bool MendorProcess::Start(const std::string& programPath, std::string* error,
                          const std::string& arguments) {
    Release();
    // Keeps everything up to and including the last backslash as the working folder; a path
    // without one gives npos + 1, which is 0, and so an empty folder.
    const std::string folder = programPath.substr(0, programPath.find_last_of('\\') + 1);
    // Quotes the program path so that a path with spaces stays a single first argument.
    std::string commandLine = "\"" + programPath + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!::CreateProcessA(programPath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, &m_info)) {
        if (error)
            *error = "CreateProcess " + programPath + ": error " + std::to_string(::GetLastError());
        // Clears any partly filled handles so that Running and Release treat the object as holding
        // no process.
        m_info = {};
        return false;
    }
    return true;
}

bool MendorProcess::Running() const {
    // A zero wait only tests whether the process has ended, without blocking.
    return m_info.hProcess && ::WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT;
}

bool MendorProcess::WaitForScreen(Shown& shown, DWORD timeoutMs, HWND previous) {
    const DWORD start = ::GetTickCount();
    HWND candidate = nullptr;
    int seen = 0;
    // Unsigned subtraction keeps the elapsed time right even when GetTickCount wraps around.
    while (::GetTickCount() - start < timeoutMs) {
        // Returns early when the program has ended, so a crash is not waited out to the full
        // timeout.
        if (!Running()) return false;
        HWND window = FindTopLevel(id(), true, previous);
        // The same window twice in a row, answering messages: the modal loop runs.
        if (window && window == candidate && Settle(window) && ::IsWindowVisible(window)) {
            // Trace: on poll 1 the window W becomes the candidate; on polls 2 and 3 W matches and
            // settles, raising seen to 1 and then 2, and W is accepted. Any other window, or a
            // failed Settle, restarts the count.
            if (++seen >= 2) {
                shown = Describe(window);
                return true;
            }
        } else {
            candidate = window;
            seen = 0;
        }
        ::Sleep(kPollMs);
    }
    return false;
}

// The first visible top-level window of the process that is not of the dialog class.
HWND MendorProcess::MainFrame() const { return FindTopLevel(id(), false, nullptr); }

bool MendorProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode) {
    // Returns false both when there is no process and when it is still running after timeoutMs.
    if (!m_info.hProcess || ::WaitForSingleObject(m_info.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return false;
    if (exitCode) ::GetExitCodeProcess(m_info.hProcess, exitCode);
    return true;
}

void MendorProcess::Terminate() {
    // Exit code 99 marks a forced end. The wait of up to 30 seconds lets the process finish before
    // Release closes its handles.
    if (Running()) {
        ::TerminateProcess(m_info.hProcess, 99);
        ::WaitForSingleObject(m_info.hProcess, 30000);
    }
}

// The order of the checks matters. The folder dialog is recognised by its drive list and folder
// edit. Failing that, IDC_MESSAGE as an edit means the notice and as a static the confirm dialog.
// Only after those does the message box text control mean a message box. Anything else stays
// Unknown.
Shown Describe(HWND window) {
    Shown shown;
    shown.window = window;
    shown.caption = WindowText(window);
    HWND message = ::GetDlgItem(window, IDC_MESSAGE);
    if (::GetDlgItem(window, IDC_DRIVE_LIST) && ::GetDlgItem(window, IDC_FOLDER_EDIT)) {
        shown.screen = Screen::Folder;
    } else if (message && ClassName(message) == "Edit") {
        shown.screen = Screen::Notice;
    } else if (message && ClassName(message) == "Static") {
        shown.screen = Screen::Confirm;
    } else if (::GetDlgItem(window, kMessageBoxText)) {
        shown.screen = Screen::MessageBox;
        shown.text = ItemText(window, kMessageBoxText);
        // Returns here so that an IDC_MESSAGE control of some other class cannot replace the
        // message box text below.
        return shown;
    }
    if (message) shown.text = WindowText(message);
    return shown;
}

// Asks for the length first, then uses a buffer one longer for the terminator. The result is cut
// to the smaller of the reported and copied counts, so text that shrank between the two calls
// leaves no trailing zeros. A timeout on the length gives an empty string.
std::string WindowText(HWND window) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kSendTimeoutMs,
                               &length))
        return std::string();
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                          SMTO_NORMAL, kSendTimeoutMs, &copied);
    text.resize(std::min<size_t>(copied, length));
    return text;
}

std::string ItemText(HWND dialog, int id) {
    HWND item = ::GetDlgItem(dialog, id);
    return item ? WindowText(item) : std::string();
}

void SetItemText(HWND dialog, int id, const std::string& text) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(::GetDlgItem(dialog, id), WM_SETTEXT, 0,
                          reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL, kSendTimeoutMs,
                          &result);
}

// Each entry is read in UTF-16 and converted to the ANSI code page, so the results compare
// directly with the narrow strings the tests pass to PickListEntry.
std::vector<std::string> ListEntries(HWND dialog, int listId) {
    std::vector<std::string> entries;
    HWND list = ::GetDlgItem(dialog, listId);
    const LRESULT count = ::SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // Asked for in UTF-16: Wine hands a list box's text to another process unconverted.
        const LRESULT length = ::SendMessageW(list, LB_GETTEXTLEN, i, 0);
        // A negative length (LB_ERR) ends the list early, for example when the entries changed
        // while they were being read.
        if (length < 0) break;
        std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
        const LRESULT got = ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&wide[0]));
        wide.resize(got < 0 ? 0 : static_cast<size_t>(got));
        // Leaves room for two bytes per UTF-16 unit. The string is then cut to the byte count that
        // WideCharToMultiByte reports, which is 0 when it fails.
        std::string entry(wide.size() * 2, '\0');
        entry.resize(static_cast<size_t>(
            ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &entry[0],
                                  static_cast<int>(entry.size()), nullptr, nullptr)));
        entries.push_back(entry);
    }
    return entries;
}

// Setting the selection alone sends no notification, so LBN_SELCHANGE is sent as a WM_COMMAND to
// run the dialog's handler. When entries repeat, the first exact match is picked. Returns true
// only when that send came back in time.
bool PickListEntry(HWND dialog, int listId, const std::string& entry) {
    const std::vector<std::string> entries = ListEntries(dialog, listId);
    const auto found = std::find(entries.begin(), entries.end(), entry);
    if (found == entries.end()) return false;
    HWND list = ::GetDlgItem(dialog, listId);
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(found - entries.begin()), 0);
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutA(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(list), SMTO_NORMAL, kSendTimeoutMs,
                                 &result) != 0;
}

// Posted rather than sent, so the call returns at once while the program runs whatever modal work
// the button starts. WaitGone or WaitForScreen then observe the result.
void Click(HWND dialog, int buttonId) {
    ::PostMessageA(::GetDlgItem(dialog, buttonId), BM_CLICK, 0, 0);
}

// A destroyed window and a hidden one both count as gone.
bool WaitGone(HWND window, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    while (::IsWindow(window) && ::IsWindowVisible(window)) {
        if (::GetTickCount() - start >= timeoutMs) return false;
        ::Sleep(kPollMs);
    }
    return true;
}

bool SaveScreen(const std::string& path, const RECT* part) {
    // Painting happens in the program's own thread after the dialog has settled; there is no
    // way to ask another process whether its paint is on the screen, so give it a moment.
    ::Sleep(400);
    RECT area = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (part) area = *part;
    const int width = area.right - area.left, height = area.bottom - area.top;
    // The screen copied into a bitmap of its own, then read back as bottom-up 24-bit rows.
    HDC screen = ::GetDC(nullptr);
    HDC copy = ::CreateCompatibleDC(screen);
    HBITMAP picture = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ before = ::SelectObject(copy, picture);
    bool ok = ::BitBlt(copy, 0, 0, width, height, screen, area.left, area.top, SRCCOPY) != 0;
    ::SelectObject(copy, before);

    // A positive height asks GetDIBits for bottom-up rows, the usual order in bitmap files.
    BITMAPINFOHEADER info = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // Each row is padded to a multiple of 4 bytes: a width of 101 gives 303 bytes, which round up
    // to 304.
    std::string pixels(static_cast<size_t>((width * 3 + 3) & ~3) * height, '\0');
    ok = ok && ::GetDIBits(copy, picture, 0, height, &pixels[0],
                           reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) == height;
    ::DeleteObject(picture);
    ::DeleteDC(copy);
    ::ReleaseDC(nullptr, screen);
    if (!ok) return false;

    BITMAPFILEHEADER file = {};
    // 0x4D42 is "BM" stored little-endian, the signature of a bitmap file.
    file.bfType = 0x4D42;
    // The pixels start right after the two headers, because a 24-bit bitmap has no palette.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info).append(pixels);
    HANDLE out = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    ok = ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
    ::CloseHandle(out);
    return ok;
}

namespace {

// The colours of one row of the screen, from x to x + width, copied in one piece.
std::vector<COLORREF> ScreenRow(int x, int y, int width) {
    // A 32-bit DIB section exposes the pixels in blue, green, red, unused order, and they are
    // reordered into COLORREF. The row comes back empty if the section or the BitBlt fails.
    std::vector<COLORREF> row;
    HDC screen = ::GetDC(nullptr);
    HDC copy = ::CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP picture = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (picture) {
        HGDIOBJ before = ::SelectObject(copy, picture);
        if (::BitBlt(copy, 0, 0, width, 1, screen, x, y, SRCCOPY)) {
            ::GdiFlush();
            const auto* pixels = static_cast<const uint8_t*>(bits);
            for (int i = 0; i < width; ++i)
                row.push_back(RGB(pixels[4 * i + 2], pixels[4 * i + 1], pixels[4 * i]));
        }
        ::SelectObject(copy, before);
        ::DeleteObject(picture);
    }
    ::DeleteDC(copy);
    ::ReleaseDC(nullptr, screen);
    return row;
}

// Returns 0 when the send timed out, because result then stays 0.
LRESULT SendTo(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &result);
    return static_cast<LRESULT>(result);
}

}  // namespace

PanelState ReadProgressPanel(HWND frame) {
    PanelState state;
    // The panel is looked up in the frame's first child window, which is taken to be the view.
    HWND view = frame ? ::GetWindow(frame, GW_CHILD) : nullptr;
    HWND panel = view ? ::GetDlgItem(view, IDC_PROGRESS_PANEL) : nullptr;
    if (!panel || !::IsWindowVisible(panel)) return state;
    state.shown = true;
    ::GetWindowRect(panel, &state.panel);
    state.step = ItemText(panel, IDC_PROGRESS_STEP);
    state.file = ItemText(panel, IDC_PROGRESS_FILE);
    state.source = ItemText(panel, IDC_PROGRESS_SOURCE);
    state.stopButton = ItemText(panel, IDC_PROGRESS_CANCEL);
    state.canStop = ::IsWindowEnabled(::GetDlgItem(panel, IDC_PROGRESS_CANCEL)) != FALSE;
    HWND bar = ::GetDlgItem(panel, IDC_PROGRESS_BAR);
    state.position = static_cast<int>(SendTo(bar, PBM_GETPOS));
    // PBM_GETRANGE returns the low limit when wParam is TRUE and the high limit when it is FALSE.
    state.low = static_cast<int>(SendTo(bar, PBM_GETRANGE, TRUE));
    state.high = static_cast<int>(SendTo(bar, PBM_GETRANGE, FALSE));
    RECT inside;
    ::GetClientRect(bar, &inside);
    POINT origin = {0, 0};
    ::ClientToScreen(bar, &origin);
    // A frame of up to 2 pixels on each side; the rest is filled from the left.
    const int frameWidth = 2;
    // For example, a client width of 204 leaves 200 columns inside the frame. The row sampled is
    // the bar's vertical middle.
    state.columns = inside.right - 2 * frameWidth;
    const COLORREF fill = ::GetSysColor(COLOR_HIGHLIGHT);
    // A column counts as filled only when it is exactly the system highlight colour.
    for (COLORREF c : ScreenRow(origin.x + frameWidth, origin.y + inside.bottom / 2, state.columns))
        state.filledColumns += c == fill;
    return state;
}

// m_stop is declared before m_thread, so the event already exists when the new thread first waits
// on it. The event is manual-reset, so once set it stays signalled. The thread uses this object
// until Stop joins it, which the destructor makes sure of.
AnswerProbe::AnswerProbe(HWND window, DWORD intervalMs)
    : m_window(window),
      m_intervalMs(intervalMs),
      m_stop(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_thread(::CreateThread(nullptr, 0, Run, this, 0, nullptr)) {}

AnswerProbe::~AnswerProbe() {
    Stop();
    ::CloseHandle(m_stop);
}

// Clearing m_thread makes a second call, such as the one from the destructor, return at once.
void AnswerProbe::Stop() {
    if (!m_thread) return;
    ::SetEvent(m_stop);
    ::WaitForSingleObject(m_thread, INFINITE);
    ::CloseHandle(m_thread);
    m_thread = nullptr;
}

DWORD WINAPI AnswerProbe::Run(void* parameter) {
    auto& probe = *static_cast<AnswerProbe*>(parameter);
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    // The stop event also serves as the interval timer: a timeout means one interval has passed,
    // and a signal ends the loop at once.
    while (::WaitForSingleObject(probe.m_stop, probe.m_intervalMs) == WAIT_TIMEOUT) {
        LARGE_INTEGER before, after;
        ::QueryPerformanceCounter(&before);
        DWORD_PTR result = 0;
        // A window that does not answer within 5 seconds is what Windows calls hung.
        const bool answered =
            ::SendMessageTimeoutA(probe.m_window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
        ::QueryPerformanceCounter(&after);
        // Converts counter ticks to milliseconds: 30000 ticks at 10 MHz is 3 ms.
        const double ms = (after.QuadPart - before.QuadPart) * 1000.0 / frequency.QuadPart;
        if (ms > probe.m_longestMs) probe.m_longestMs = ms;
        // Written as a read followed by an assignment because the field is volatile; only this
        // thread writes these fields.
        probe.m_count = probe.m_count + 1;
        if (!answered) probe.m_failed = probe.m_failed + 1;
    }
    return 0;
}

bool InsertDisk(const std::string& driveFolder, const std::string& diskFolder) {
    const std::string drive = Folder(driveFolder), disk = Folder(diskFolder);
    bool ok = true;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((drive + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Subfolders are left in place; only files are replaced.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            // The attributes are cleared first because the read-only files of the previous disk
            // cannot otherwise be deleted.
            const std::string path = drive + found.cFileName;
            ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            // A program running from the floppy cannot be removed while it runs; it stays
            // beside the next disk's files, which is all the program sees of the change.
            if (!::DeleteFileA(path.c_str()) && ::GetLastError() != ERROR_ACCESS_DENIED &&
                ::GetLastError() != ERROR_SHARING_VIOLATION)
                ok = false;
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    search = ::FindFirstFileA((disk + "*").c_str(), &found);
    // A disk folder that cannot be listed fails at once, while a drive folder that cannot be
    // listed is simply left as it is.
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string target = drive + found.cFileName;
        // Files on an update floppy are write-protected.
        if (!::CopyFileA((disk + found.cFileName).c_str(), target.c_str(), FALSE) ||
            !::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY))
            ok = false;
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return ok;
}

}  // namespace wizard_driver

namespace wizard_driver {

// Accepts only decimal digits followed by the fixed prompt tail and nothing after it; for example
// "2" plus the tail gives 2. Any other text, including the tail alone, gives 0, which
// AcceptEverything reads as no disk prompt.
int PromptedDisk(const std::string& messageText) {
    static const std::string kPromptTail = " 枚目のｱｯﾌﾟﾃﾞｲﾄFDをｾｯﾄしてください。";
    const size_t tail = messageText.find(kPromptTail);
    if (tail == std::string::npos || tail == 0 || tail + kPromptTail.size() != messageText.size())
        return 0;
    const std::string number = messageText.substr(0, tail);
    if (number.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::atoi(number.c_str());
}

namespace {

// The progress panel under a message box of the update run, in words and as a picture.
void SavePanel(MendorProcess& mendor, const WalkOptions& options, size_t index, Step& step) {
    const PanelState panel = ReadProgressPanel(mendor.MainFrame());
    if (!panel.shown) return;
    const int span = panel.high - panel.low;
    step.panel = panel.step + " | " + panel.file + " | " + panel.source + " | " +
                 std::to_string(span > 0 ? (panel.position - panel.low) * 100 / span : 0) + "%";
    if (options.screenshotFolder.empty()) return;
    char name[64];
    // Numbered like the message box's own picture, for example 05-progress.bmp beside
    // 05-message.bmp.
    std::snprintf(name, sizeof name, "%02d-progress.bmp", static_cast<int>(index) + 1);
    const std::string path = Folder(options.screenshotFolder) + name;
    if (SaveScreen(path, &panel.panel)) step.panelScreenshot = path;
}

}  // namespace

bool AcceptEverything(MendorProcess& mendor, const WalkOptions& options, std::vector<Step>& steps,
                      std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // The dialog just answered, so the next wait does not pick it up again while it is still
    // closing.
    HWND previous = nullptr;
    for (;;) {
        Shown shown;
        if (!mendor.WaitForScreen(shown, options.stepTimeoutMs, previous)) {
            // No new screen counts as success only if the program then ends within another
            // stepTimeoutMs; its exit code is not checked.
            if (mendor.WaitForExit(options.stepTimeoutMs)) return true;
            return fail("no screen came after step " + std::to_string(steps.size()) +
                        " and the program did not end");
        }
        Step step;
        step.screen = shown.screen;
        step.caption = shown.caption;
        step.text = shown.text;
        if (!options.screenshotFolder.empty()) {
            char name[64];
            std::snprintf(name, sizeof name, "%02d-%s.bmp", static_cast<int>(steps.size()) + 1,
                          ScreenName(shown.screen));
            const std::string path = Folder(options.screenshotFolder) + name;
            if (SaveScreen(path)) step.screenshot = path;
        }
        // Every screen is answered with IDOK; the screens differ only in what is done before the
        // click.
        int button = IDOK;
        switch (shown.screen) {
            case Screen::Folder:
                if (options.undo) {
                    // BM_CLICK is sent synchronously here, so the dialog has handled the tick
                    // before OK is posted.
                    HWND check = ::GetDlgItem(shown.window, IDC_RESTORE_CHECK);
                    if (!::IsWindowVisible(check) || !::IsWindowEnabled(check))
                        return fail("the folder step offers no undo");
                    ::SendMessageA(check, BM_CLICK, 0, 0);
                    step.answer = ItemText(shown.window, IDC_RESTORE_CHECK) + ", ";
                }
                break;
            case Screen::Notice:
            case Screen::Confirm:
                break;
            case Screen::MessageBox:
                SavePanel(mendor, options, steps.size(), step);
                // Zero means no disk prompt, so any other message just gets OK.
                if (const int disk = PromptedDisk(shown.text)) {
                    if (disk < 1 || static_cast<size_t>(disk) > options.disks.size())
                        return fail("the program asked for disk " + std::to_string(disk));
                    if (!InsertDisk(options.floppyFolder, options.disks[disk - 1]))
                        return fail("disk " + std::to_string(disk) + " could not be inserted");
                    step.answer = "disk " + std::to_string(disk) + ", ";
                }
                break;
            case Screen::Unknown:
                // The unknown screen is still recorded, so the caller can see what appeared.
                steps.push_back(step);
                return fail("an unknown window showed: " + shown.caption);
        }
        // The answer ends with the OK button's text, so a disk prompt reads as "disk 2, " followed
        // by that text.
        step.answer += ItemText(shown.window, button);
        steps.push_back(step);
        Click(shown.window, button);
        if (!WaitGone(shown.window, options.stepTimeoutMs))
            return fail("the " + std::string(ScreenName(shown.screen)) + " screen stayed open");
        previous = shown.window;
    }
}

}  // namespace wizard_driver
