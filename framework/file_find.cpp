#include "framework/file_find.h"

#include <cstring>

bool CFileFind::FindFile(const char* pattern) {
    Close();
    m_handle = ::FindFirstFileA(pattern, &m_data);
    m_pending = m_handle != INVALID_HANDLE_VALUE;
    return m_pending;
}

bool CFileFind::FindNextFile() {
    if (m_handle == INVALID_HANDLE_VALUE) return false;
    if (m_pending) {
        m_pending = false;
        return true;
    }
    return ::FindNextFileA(m_handle, &m_data) != FALSE;
}

void CFileFind::Close() {
    if (m_handle != INVALID_HANDLE_VALUE) ::FindClose(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    m_pending = false;
}

bool CFileFind::IsDots() const {
    return IsDirectory() &&
           (std::strcmp(m_data.cFileName, ".") == 0 || std::strcmp(m_data.cFileName, "..") == 0);
}
