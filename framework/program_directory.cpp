#include "framework/program_directory.h"

namespace {
CString g_programDirectory;
}

CString ProgramDirectoryOf(const char* modulePath) {
    const CString path(modulePath);
    // Drive part: the first two characters when the second is a colon.
    int start = (path.GetLength() >= 2 && path[1] == ':') ? 2 : 0;
    // Folder part: up to and including the last separator outside double-byte characters.
    int end = start;
    for (int i = start; i < path.GetLength(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (IsShiftJisLeadByte(c) && i + 1 < path.GetLength()) {
            ++i;
        } else if (c == '\\' || c == '/') {
            end = i + 1;
        }
    }
    CString directory = path.Left(end);
    if (directory.GetLength() == 3) directory = directory.Left(2);
    return directory;
}

const CString& ProgramDirectory() { return g_programDirectory; }

void SetProgramDirectory(const CString& directory) { g_programDirectory = directory; }
