#pragma once
// The unattended update: Mendor.exe /silent. No window and no message box; every message goes
// to the log, every question to the silent answerer, and the outcome to the exit code.
#include "framework/cstring.h"
#include "silent/command_line.h"

// Runs the update the options ask for, from the program's folder unless /source names another
// (ready to take a file name). Returns the exit code (silent/exit_codes.h).
int RunSilent(const CommandLineOptions& options, const CString& programDirectory);

// Where the log goes when no product folder was found and no log file given (or it cannot be
// written): Mendor.log in the temporary folder.
CString TempLogPath();
