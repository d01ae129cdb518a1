#pragma once
// A temporary folder for the command tests, in the Windows build (under Wine) and natively,
// with the few file helpers they need.
#include <map>
#include <memory>
#include <string>

namespace lzh_testing {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // The folder with a trailing separator.
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
    std::shared_ptr<void> m_windowsTempDir;
};

extern const char kSeparator;
bool WriteFile(const std::string& path, const std::string& bytes);
bool MakeFolder(const std::string& path);
bool SetReadOnly(const std::string& path);
bool IsReadOnly(const std::string& path);
long long ModificationTime(const std::string& path);
// Every file of a folder (not recursive) with its content; folders map to "<folder>".
std::map<std::string, std::string> Snapshot(const std::string& folder);

}  // namespace lzh_testing
