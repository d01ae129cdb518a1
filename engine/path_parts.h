#pragma once
// Splitting a file path into its parts, as the C runtime's _splitpath does, but for names of
// any length and aware of Shift-JIS (the second byte of a double-byte character may be a
// backslash and never ends a folder).
#include "framework/cstring.h"

struct PathParts {
    CString folder;     // drive and folders, with the trailing separator; empty when none
    CString baseName;   // the name without folder and extension
    CString extension;  // from the last dot of the name, dot included; empty when none
};

PathParts SplitPath(const CString& path);

// "A:\" for "A:" or "A:\UPD\"; "\\server\share\" for a network path; empty when the path
// names no drive (then the current drive is meant).
CString DriveRootOf(const CString& path);
