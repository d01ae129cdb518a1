#pragma once
// The folder proposed from the system's uninstall entries: the "UninstallString" value of the
// first uninstall key that exists, under
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall.
#include "framework/cstring.h"
#include "update/update_record.h"

// Reads "UninstallString" of the first of `names` whose key opens for reading; the name "NULL"
// ends the names. Each name is looked up in the 32-bit registry view, where old installers
// wrote, then in the 64-bit view. The first key that opens ends the search, also when it has no
// such value: the result is then empty. Values of any length are read whole.
CString ReadUninstallString(const CString* names, int count);

// Sets `folder` to the folder derived from that value and returns 1; returns 0 and leaves
// `folder` as it was when no key opened or the value names no log file (" -f").
int ProposeUninstallFolder(const CString* names, int count, CString& folder);
