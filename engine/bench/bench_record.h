#pragma once
// The update record of the benchmarks: every archive of the update folder (names without
// ".lzh") extracted into DATA\ of a product whose settings name the edition BENCH.
#include <string>
#include <vector>

#include "update/update_record.h"

inline UpdateRecord BenchRecord(const std::string& product,
                                const std::vector<std::string>& archives) {
    UpdateRecord record;
    record.m_strDestFolder = product.c_str();
    record.m_strSettingsFile = "vemora1.ini";
    record.m_strMasterAdjust = "0";
    record.m_strDigitizer = "0";
    for (CString& keyword : record.m_strSystemKeyword) keyword = "NULL";
    record.m_strSystemKeyword[0] = "BENCH";
    for (const std::string& name : archives) {
        InstallEntry entry;
        entry.nDisk = 1;
        entry.nKind = kKindArchive;
        entry.strFile = name.c_str();
        entry.strFile.MakeUpper();
        entry.strSubfolder = "DATA\\";
        record.m_entries.push_back(entry);
    }
    return record;
}
