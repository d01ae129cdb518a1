/*
 * Wraps FindFirstFileA and FindNextFileA so that the first entry, already read by FindFile, is
 * handed out by the first FindNextFile call. Whether a search ended by failing or by running out
 * of entries is kept for Failed.
 */
#include "framework/file_find.h"

#include <cstring>

namespace {

// The errors by which a search says there is nothing (more) to find.
bool IsEndOfSearch(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_NO_MORE_FILES;
}

}  // namespace

bool CFileFind::FindFile(const char* pattern) {
    Close();
    m_handle = ::FindFirstFileA(pattern, &m_data);
    m_pending = m_handle != INVALID_HANDLE_VALUE;
    if (!m_pending) m_failed = !IsEndOfSearch(::GetLastError());
    return m_pending;
}

bool CFileFind::FindNextFile() {
    if (m_handle == INVALID_HANDLE_VALUE) return false;
    // FindFirstFileA has already filled m_data, so this call only releases that entry without
    // reading.
    if (m_pending) {
        m_pending = false;
        return true;
    }
    if (::FindNextFileA(m_handle, &m_data)) return true;
    m_failed = !IsEndOfSearch(::GetLastError());
    return false;
}

void CFileFind::Close() {
    if (m_handle != INVALID_HANDLE_VALUE) ::FindClose(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    m_pending = false;
    // Reset so that Failed speaks only of the latest search.
    m_failed = false;
}

bool CFileFind::IsDots() const {
    return IsDirectory() &&
           (std::strcmp(m_data.cFileName, ".") == 0 || std::strcmp(m_data.cFileName, "..") == 0);
}
