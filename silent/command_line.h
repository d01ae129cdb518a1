#pragma once
// The options of Mendor.exe, read from the command line text as Windows gives it
// (GetCommandLine: the program's name first). Arguments are separated by blanks; double
// quotes group blanks into one and are dropped; a backslash is always a backslash (paths end
// with one). Option names are matched in any case.
#include "framework/cstring.h"

enum class OptionError {
    None,
    Unknown,       // not one of the options (also any argument that does not start with '/')
    MissingValue,  // /dir, /source or /log without "=value"
    Repeated,      // an option given twice
};

struct CommandLineOptions {
    bool silent = false;    // /silent or /S
    CString firstArgument;  // the first argument after the program's name, as given
    CString dir;            // /dir=: the product folder
    CString source;         // /source=: the folder of the update set
    CString log;            // /log=: the log file
    OptionError error = OptionError::None;
    CString refused;  // the first argument refused, as given
};

CommandLineOptions ParseCommandLine(const char* commandLine);
