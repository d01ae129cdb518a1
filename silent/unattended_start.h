#pragma once
// Mendor started where no one can answer it: a start-up script run by the system before anyone
// signs in, a service, a scheduled task without a session. A message box or the wizard's window
// would wait there for ever; such a start ends at once with a line in the temporary folder's
// log instead.
#include "framework/cstring.h"

// True when a person can see and answer this process's windows: its window station is the
// interactive one (visible) and the desktop the user sees (the input desktop) can be opened.
bool ScreenIsAttended();

// Writes the text to %TEMP%\Mendor.log (after the log's first lines) and gives the exit code
// of a start that needs another command line (/silent).
int EndWithoutScreen(const CString& text);
