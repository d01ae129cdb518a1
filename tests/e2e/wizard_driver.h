#pragma once
// Drives a running Mendor.exe from another process as a user would: finds its dialogs and
// message boxes, reads their texts, clicks their buttons, picks list entries, changes the
// update floppy and saves pictures of the screen. Used by the end-to-end tests and by the demo.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace wizard_driver {

enum class Screen { Notice, Folder, Confirm, MessageBox, Unknown };
const char* ScreenName(Screen screen);

// One dialog of the program as it is shown.
struct Shown {
    HWND window = nullptr;
    Screen screen = Screen::Unknown;
    std::string caption;
    // The notice or folder text, the folder of the confirm dialog, the message box's text.
    std::string text;
};

// Mendor.exe started by the driver; ended (terminated) on destruction if still running.
class MendorProcess {
  public:
    MendorProcess() = default;
    ~MendorProcess();
    MendorProcess(const MendorProcess&) = delete;
    MendorProcess& operator=(const MendorProcess&) = delete;

    // Starts the program file (for example "A:\\Mendor.exe") in its own folder, with the
    // arguments given after its name; a program started before by this object is ended first
    // if it still runs.
    bool Start(const std::string& programPath, std::string* error = nullptr,
               const std::string& arguments = "");
    DWORD id() const { return m_info.dwProcessId; }
    HANDLE handle() const { return m_info.hProcess; }

    // Waits for the next dialog or message box of the program, shown, enabled and idle, that
    // is not `previous`. False when none came in time or the program ended.
    bool WaitForScreen(Shown& shown, DWORD timeoutMs, HWND previous = nullptr);
    // The main frame (the program's visible top-level window that is no dialog), or null.
    HWND MainFrame() const;
    // Waits for the program to end; its exit code in *exitCode.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
    bool Running() const;
    // Ends the program at once (for clean-up after a failed test).
    void Terminate();

  private:
    void Release();
    PROCESS_INFORMATION m_info = {};
};

// Describes a top-level window of the program, identified by its controls.
Shown Describe(HWND window);

std::string WindowText(HWND window);
std::string ItemText(HWND dialog, int id);
// Sets an edit's text as typing would leave it.
void SetItemText(HWND dialog, int id, const std::string& text);
// The entries of a list box, in the order shown.
std::vector<std::string> ListEntries(HWND dialog, int listId);
// Selects the entry with exactly this text and tells the dialog, as a click on it would.
bool PickListEntry(HWND dialog, int listId, const std::string& entry);
// Clicks a button as the user would (BM_CLICK, delivered in the program's own message loop).
void Click(HWND dialog, int buttonId);
// Waits until the window is gone or hidden.
bool WaitGone(HWND window, DWORD timeoutMs);

// Saves the whole screen (or only the part in `part`, screen coordinates) as a 24-bit bitmap
// file. The program is given a moment to finish painting first.
bool SaveScreen(const std::string& path, const RECT* part = nullptr);

// The progress panel of the update run as it is on the screen.
struct PanelState {
    bool shown = false;
    std::string step, file, source;
    int position = 0, low = 0, high = 0;  // the bar's
    RECT panel = {};                      // screen coordinates
    // Columns of the bar's middle row painted in the fill colour, and the columns inside its
    // frame, read from the screen.
    int filledColumns = 0, columns = 0;
    // The button that stops the run: its text, and whether it may be pressed.
    std::string stopButton;
    bool canStop = false;
};
// Reads the panel of the program's view inside the main frame (shown false when there is none
// or it is hidden).
PanelState ReadProgressPanel(HWND frame);

// Sends the window WM_NULL every intervalMs from a thread of its own until stopped, and keeps
// the longest time the window took to answer.
class AnswerProbe {
  public:
    AnswerProbe(HWND window, DWORD intervalMs);
    ~AnswerProbe();
    AnswerProbe(const AnswerProbe&) = delete;
    AnswerProbe& operator=(const AnswerProbe&) = delete;
    // Stops the probe; then LongestMs and Count hold their final values.
    void Stop();
    double LongestMs() const { return m_longestMs; }
    int Count() const { return m_count; }
    bool AllAnswered() const { return m_failed == 0; }

  private:
    static DWORD WINAPI Run(void* probe);
    HWND m_window;
    DWORD m_intervalMs;
    HANDLE m_stop;
    HANDLE m_thread;
    volatile double m_longestMs = 0;
    volatile int m_count = 0;
    volatile int m_failed = 0;
};

// Changes the floppy: removes every file in the drive's folder (except a program running from
// it, which Windows does not let go) and copies in the files of the disk's folder, marked
// read-only as on a write-protected disk.
bool InsertDisk(const std::string& driveFolder, const std::string& diskFolder);
using testing_support::CopyTree;

// One screen met on the way through the wizard.
struct Step {
    Screen screen = Screen::Unknown;
    std::string caption;
    std::string text;
    std::string answer;      // what the driver did: the button's text, or the disk inserted
    std::string screenshot;  // the picture saved of it, or ""
    // A message box during the update run: what the progress panel under it said, and the
    // picture saved of the panel alone (or "").
    std::string panel;
    std::string panelScreenshot;
};

struct WalkOptions {
    // The folder behind the floppy drive and the folders of the disks (disk 1 first), as
    // Windows paths; the disk a prompt asks for is copied into the floppy folder.
    std::string floppyFolder;
    std::vector<std::string> disks;
    // Where pictures of every screen go ("" for none): NN-screen.bmp.
    std::string screenshotFolder;
    DWORD stepTimeoutMs = 180000;
    // Tick "更新前に戻す" in the folder step: the run undoes the last update instead.
    bool undo = false;
};

// The disk number a disk prompt asks for, or 0 when the text is no disk prompt.
int PromptedDisk(const std::string& messageText);

// Takes the wizard from its first screen to its end as a user who accepts everything: "開始",
// "次へ" with the proposed folder (with `undo`, "更新前に戻す" ticked first), "更新", the disk
// asked for inserted and OK, OK to every message. Records each screen in `steps`. False when a
// screen did not come in time, an unknown window showed, a disk was asked for that the set does
// not have, the undo was not offered, or the program did not end; *error says which.
bool AcceptEverything(MendorProcess& mendor, const WalkOptions& options, std::vector<Step>& steps,
                      std::string* error);

}  // namespace wizard_driver
