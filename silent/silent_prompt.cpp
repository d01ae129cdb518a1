/*
 * Answers the engine's questions and finds each disk's folder when no one is at the screen. Ask
 * picks a reply from the button set alone. Find tries two folders in an order set by the disk
 * number, hands back the first that holds the file, and logs the result.
 */
#include "silent/silent_prompt.h"

#include <utility>

#include "engine/win32_files.h"
#include "silent/silent_messages.h"

int SilentPrompt::Ask(const char*, const char*, unsigned buttons) {
    // Every other button set gets IDOK, so an OK/Cancel prompt is accepted as well.
    return buttons == MB_RETRYCANCEL ? IDCANCEL : IDOK;
}

bool SourceDiskFolders::Find(int disk, const CString& fileName, CString& folder) {
    const CString own = m_source + FormatString("DISK%d\\", disk);
    const CString* candidates[] = {&own, &m_source};
    if (disk == 1) std::swap(candidates[0], candidates[1]);
    for (const CString* candidate : candidates) {
        if (!PathExists(*candidate + fileName)) continue;
        folder = *candidate;
        m_log.Line(FormatString(kLogDiskFolder, disk, candidate->c_str()));
        return true;
    }
    // On failure the folder argument stays untouched, and the line names both places in the order
    // they were tried.
    m_log.Line(FormatString(kLogDiskMissing, disk, fileName.c_str(), candidates[0]->c_str(),
                            candidates[1]->c_str()));
    return false;
}
