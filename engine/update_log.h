#pragma once
// The log of update runs: one CP932 line per action, each with the local date and time,
// appended to a file so that a support person can tell afterwards what a run did. Lines
// written before the log has its file wait, and go out when it gets one.
#include <string>

#include "framework/cstring.h"

// The log file of a product folder.
CString ProductLogPath(const CString& targetFolder);

class UpdateLog {
  public:
    // The first file given is kept; later calls change nothing.
    void SetFile(const CString& path);
    bool HasFile() const { return !m_path.IsEmpty(); }
    void Line(const CString& text);
    // "key: old → new" for a settings value.
    void SettingChanged(const CString& iniPath, const char* section, const char* key,
                        const CString& oldValue, const CString& newValue);
    // A file written by the update, with its size as it now is.
    void FileWritten(const CString& path);

  private:
    void Append(const std::string& text);

    CString m_path;
    std::string m_waiting;
};
