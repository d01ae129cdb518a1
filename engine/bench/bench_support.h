#pragma once
// What the engine's benchmarks share: the update record (every archive of the update folder
// extracted into DATA\ of a product whose settings name the edition BENCH), a prompt that
// answers every message, a clock, and one timed run of the update.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/archive_library.h"
#include "engine/engine_messages.h"
#include "engine/file_operations.h"
#include "engine/update_run.h"
#include "engine/user_prompt.h"
#include "update/update_record.h"

// archives: their names without ".lzh".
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

// Answers every message with OK and keeps the last one.
class QuietPrompt : public UserPrompt {
  public:
    int Ask(const char* text, const char*, unsigned) override {
        last = text;
        return IDOK;
    }
    std::string last;
};

inline LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

inline double Seconds(LARGE_INTEGER start) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(Now().QuadPart - start.QuadPart) / frequency.QuadPart;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The files (not folders) of the folder that match the pattern, sorted.
inline std::vector<std::string> FileNames(const std::string& folder, const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// The archives of the update folder, by their names without ".lzh".
inline std::vector<std::string> ArchiveNames(const std::string& folder) {
    std::vector<std::string> names = FileNames(folder, "*.lzh");
    for (std::string& name : names) name.resize(name.size() - 4);
    return names;
}

// Seconds one whole run of the update takes; exits when the run does not succeed.
inline double TimedRun(const std::string& product, const std::string& update,
                       const std::vector<std::string>& archives, FileOperations& files) {
    UpdateRecord record = BenchRecord(product, archives);
    QuietPrompt prompt;
    LzhArchiveLibrary library(nullptr);
    const LARGE_INTEGER start = Now();
    RunUpdate(record, update.c_str(), prompt, library, files);
    const double seconds = Seconds(start);
    if (prompt.last != kMsgSuccess) {
        std::fprintf(stderr, "the update did not succeed: %s\n", prompt.last.c_str());
        std::exit(1);
    }
    return seconds;
}
