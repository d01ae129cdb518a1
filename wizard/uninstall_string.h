#pragma once
// The installed folder derived from an uninstall command line, such as
// C:\WINDOWS\UNINST.EXE -fD:\APP\SYS\DEL.LOG -cX, whose -f argument names the installation's
// log file. Strings only: no platform call, builds on any host.
#include "framework/cstring.h"

// When `text` holds the marker " -f", replaces it with the drive and directory parts of what
// follows the marker (up to the next " -"), the file name dropped, and returns 1: "D:\APP\SYS\"
// for the example above. Returns 0 and leaves `text` unchanged when there is no marker.
// Texts of any length are kept whole.
int ParseUninstallString(CString& text);

// The folder to propose from an "UninstallString" value: ParseUninstallString's result without
// its one trailing backslash ("D:\APP\SYS", "D:" for a log in a root). Returns 0 when the value
// has no marker, and `folder` is then left as it was.
int FolderFromUninstallString(const CString& value, CString& folder);
