#pragma once
// The program directory: the drive and folder of the program file with a trailing backslash, or
// just "A:" for a drive root, so that "A:" + "info.txt" resolves against the drive's current
// directory. Every file shipped with the update is named by appending to it.
#include "framework/cstring.h"

// The program directory of a program file's full path. Any length; double-byte characters
// whose second byte is a backslash do not end a folder name.
CString ProgramDirectoryOf(const char* modulePath);

const CString& ProgramDirectory();
void SetProgramDirectory(const CString& directory);
