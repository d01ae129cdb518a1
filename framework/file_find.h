#pragma once
// CFileFind: a directory search. FindFile starts it; each FindNextFile steps to the next entry
// and returns false when there is none, so every matching entry is visited exactly once.
#include <windows.h>

#include "framework/cstring.h"

class CFileFind {
public:
    CFileFind() = default;
    ~CFileFind() { Close(); }
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // False when nothing matches (also when the folder does not exist) or the search failed.
    bool FindFile(const char* pattern);
    bool FindNextFile();
    void Close();
    // After FindFile or FindNextFile returned false: true when the search failed (the folder
    // could not be read, a bad name) rather than found nothing more. A missing file or folder
    // is no failure; it only means there is nothing to find.
    bool Failed() const { return m_failed; }

    CString GetFileName() const { return CString(m_data.cFileName); }
    bool IsDirectory() const { return (m_data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool IsDots() const;

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA m_data = {};
    bool m_pending = false;  // the entry of FindFirstFile is not yet visited
    bool m_failed = false;
};
