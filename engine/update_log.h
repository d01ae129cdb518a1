#pragma once
// The log of update runs: one CP932 line per action, each with the local date and time and the
// process id (two runs at once write between each other's lines), appended to a file so that a
// support person can tell afterwards what a run did. Lines written before the log has its file
// wait, and go out when it gets one. The file stays bounded: once it holds more than
// kLogRotateBytes when a run takes it, it becomes <name>.1 (replacing the one before) and the
// run starts a new one. The run's lines are put on the disk when the log ends.
#include <string>

#include "framework/cstring.h"

// The log file of a product folder.
CString ProductLogPath(const CString& targetFolder);

constexpr unsigned long long kLogRotateBytes = 1024 * 1024;

class UpdateLog {
  public:
    ~UpdateLog();
    // The first file given that can be appended to is kept; later calls change nothing. False
    // when the log has no file afterwards (the path cannot be written: a missing folder, a
    // folder's name, a read-only file): its lines then wait for the next file given.
    bool SetFile(const CString& path);
    // The first lines of a run, once per log: the computer, the account, Mendor's version and
    // the command line.
    void Header();
    // The product's version ([SYSTEM] VERSION of its settings file) with a word for when.
    void ProductVersion(const char* when, const CString& settingsPath);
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
    bool m_written = false;  // lines went to the file since it was flushed
    bool m_headerWritten = false;
};
