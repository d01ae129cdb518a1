#pragma once
// The file system and profile calls of the engine, for paths and values of any length.
#include "framework/cstring.h"

// True when the file or folder exists.
bool PathExists(const CString& path);
// Creates one folder level; whether it worked shows when the folder is used.
void MakeFolder(const CString& path);
// The Windows directory, without a trailing backslash (as the system gives it).
CString WindowsDirectory();
// The file's size in bytes; 0 for a file that is not there.
unsigned long long FileSize(const CString& path);
// True when the path lies on a removable drive (a floppy).
bool IsOnRemovableDrive(const CString& path);

// The value of a key of an INI file, whole whatever its length, or the default when the file
// or the key is missing.
CString ReadProfileString(const char* section, const char* key, const char* defaultValue,
                          const CString& iniPath);
// False when the value could not be written.
bool WriteProfileString(const char* section, const char* key, const char* value,
                        const CString& iniPath);
