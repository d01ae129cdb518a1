#pragma once
// The update record: what info.txt says about one update. Loaded once when the view is created
// and kept for the life of the program.
#include <string>
#include <vector>

#include "framework/cstring.h"

constexpr int kUninstallKeyCount = 15;
constexpr int kSystemKeywordCount = 15;
constexpr int kMaxInstallEntries = 100;
constexpr int kKindArchive = 1;
// Disk numbers and kinds are small numbers; a field beyond this refuses the update.
constexpr int kMaxEntryNumber = 999;

// One payload file of the update.
struct InstallEntry {
    int nDisk = 0;
    int nKind = 0;         // 1 = LZH archive (named without ".lzh"), anything else a plain file
    CString strFile;       // upper-cased
    CString strSubfolder;  // as written; empty means the target folder itself
    int nLine = 0;         // its line in info.txt (0: not read from a file)
};

struct UpdateRecord {
    // Out of line: the record has some fifty strings, and each place that makes or ends one
    // would otherwise carry its own copy of that code in the program file.
    UpdateRecord();
    ~UpdateRecord();
    UpdateRecord(const UpdateRecord&);
    UpdateRecord(UpdateRecord&&) noexcept;
    UpdateRecord& operator=(const UpdateRecord&);
    UpdateRecord& operator=(UpdateRecord&&) noexcept;

    CString m_strDestFolder;
    CString m_strSettingsFile;
    CString m_strUninstallKey[kUninstallKeyCount];
    CString m_strReserved;
    CString m_strMasterAdjust;
    CString m_strDigitizer;
    CString m_strViewPicture;
    CString m_strNoticePicture;
    CString m_strFolderPicture;
    CString m_strConfirmPicture;
    CString m_strNoticeText;
    CString m_strFolderText;
    std::vector<InstallEntry> m_entries;  // in file order, at most kMaxInstallEntries
    CString m_strSystemKeyword[kSystemKeywordCount];
    int m_nSystemIndex = -1;

    // Set when info.txt lists more install entries than an update may have. Such an update is
    // refused as a whole rather than installed in part.
    bool m_bTooManyEntries = false;
    // Set when info.txt could not be read to its end: the lines read may end in a cut line.
    bool m_bReadFailed = false;
    // The line number of the first install entry whose disk or kind is not a number from 0 to
    // kMaxEntryNumber, or that writes outside the product folder or over Mendor's own files
    // (update/entry_place.h); 0 when every entry is sound. Such an update is refused as a whole.
    int m_nBadEntryLine = 0;
    // Set when info.txt has fewer than its 41 positional lines: it was cut short, and the
    // entries it lists cannot be a whole update. Such an update is refused as a whole.
    bool m_bMissingLines = false;

    int EntryCount() const { return static_cast<int>(m_entries.size()); }
};
