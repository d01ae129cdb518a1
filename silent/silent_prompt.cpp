#include "silent/silent_prompt.h"

#include "engine/win32_files.h"
#include "silent/silent_messages.h"

int SilentPrompt::Ask(const char*, const char*, unsigned buttons) {
    return buttons == MB_RETRYCANCEL ? IDCANCEL : IDOK;
}

bool SourceDiskFolders::Find(int disk, const CString& fileName, CString& folder) {
    const CString own = m_source + FormatString("DISK%d\\", disk);
    const CString first = disk == 1 ? m_source : own;
    const CString second = disk == 1 ? own : m_source;
    for (const CString& candidate : {first, second}) {
        if (!PathExists(candidate + fileName)) continue;
        folder = candidate;
        m_log.Line(FormatString(kLogDiskFolder, disk, candidate.c_str()));
        return true;
    }
    m_log.Line(
        FormatString(kLogDiskMissing, disk, fileName.c_str(), first.c_str(), second.c_str()));
    return false;
}
