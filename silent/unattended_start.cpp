/*
 * Tells whether anyone can see this process's windows, and otherwise ends the start with a log.
 * ScreenIsAttended needs a visible window station and an input desktop that can be opened.
 * EndWithoutScreen logs the text and the exit code, then sends the log to the temporary folder.
 */
#include "silent/unattended_start.h"

#include <windows.h>

#include "engine/update_log.h"
#include "silent/exit_codes.h"
#include "silent/silent_messages.h"
#include "silent/silent_run.h"

bool ScreenIsAttended() {
    USEROBJECTFLAGS flags = {};
    HWINSTA station = GetProcessWindowStation();
    if (!station ||
        !GetUserObjectInformationA(station, UOI_FLAGS, &flags, sizeof flags, nullptr) ||
        !(flags.dwFlags & WSF_VISIBLE))
        return false;
    // The handle is only a test of access, so it is closed at once.
    HDESK input = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
    if (!input) return false;
    CloseDesktop(input);
    return true;
}

int EndWithoutScreen(const CString& text) {
    UpdateLog log;
    log.Header();
    log.Line(text);
    log.Line(FormatString(kLogExitCode, exit_code::kBadOption));
    // The file is named only after the lines are logged, as RunSilent does with its fallback.
    log.SetFile(TempLogPath());
    return exit_code::kBadOption;
}
