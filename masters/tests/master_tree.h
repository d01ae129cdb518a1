#pragma once
// An installed product's master data for tests: a settings file whose key "MASTER" names a
// master folder, with master set folders "1\" and "21\" below it.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

class MasterTree {
public:
    // The master folder is `base` + "master\" unless given.
    explicit MasterTree(const std::string& base, std::string masterFolder = std::string());

    const std::string& settings() const { return m_settings; }
    const std::string& master() const { return m_master; }
    std::string set1() const { return m_master + "1\\"; }
    std::string set21() const { return m_master + "21\\"; }

private:
    std::string m_settings;
    std::string m_master;
};

// Writes a file of records each followed by CR LF.
bool WriteRecords(const std::string& path, const std::vector<std::string>& records);
// The names of the files matching the pattern in the order the directory search gives them.
std::vector<std::string> SearchOrder(const std::string& pattern);
