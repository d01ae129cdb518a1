#include "masters/tests/master_tree.h"

using namespace testing_support;

// Builds a product tree for tests: a settings file naming the master folder, then both set
// folders. Its helpers write CR LF records and list a search's files in search order.
MasterTree::MasterTree(const std::string& base, std::string masterFolder)
    : m_settings(base + "vemora1.ini"),
      m_master(masterFolder.empty() ? base + "master\\" : std::move(masterFolder)) {
    WriteLines(m_settings, {"[SYSTEM]", "TITLE=x", "[DIR]", "MASTER=" + m_master});
    MakeDirs(set1());
    MakeDirs(set21());
}

bool WriteRecords(const std::string& path, const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r + "\r\n";
    return WriteFileBytes(path, bytes);
}

std::vector<std::string> SearchOrder(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern.c_str(), &data);
    // A pattern that matches nothing, or a failed search, gives an empty list.
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        // Folders are skipped, matching ListFiles.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileA(h, &data));
    FindClose(h);
    return names;
}
