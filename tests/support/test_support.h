#pragma once
// Helpers for tests that run under Wine: temporary folders, files as bytes, and Wine drive
// letters mapped to a folder with a drive type (a floppy for the update disk).
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A new empty folder under the temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The folder with a trailing backslash.
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

// Writes the bytes exactly (no text-mode translation); creates missing parent folders.
bool WriteFileBytes(const std::string& path, const std::string& bytes);
// Writes the lines, each followed by CR LF.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines);
// The whole file as bytes; empty (and ok false) when it cannot be read.
std::string ReadFileBytes(const std::string& path, bool* ok = nullptr);
bool FileExists(const std::string& path);
bool MakeDirs(const std::string& path);
// Removes a file or a folder tree, read-only files included.
void RemoveTree(const std::string& path);
// The names in a folder, sorted, without "." and "..".
std::vector<std::string> ListFolder(const std::string& folder);
// Copies a folder's files and subfolders into another, making every missing level of it.
bool CopyTree(const std::string& fromFolder, const std::string& toFolder);

// Every file and folder below a folder, by relative path: a file as its attributes and bytes,
// a folder as its attributes. Two snapshots are equal when the trees are byte for byte the same.
using TreeSnapshot = std::map<std::string, std::string>;
TreeSnapshot Snapshot(const std::string& folder);
// The paths whose entries differ ("missing " before those only `expected` has), or "" when the
// trees are the same.
std::string Differences(const TreeSnapshot& actual, const TreeSnapshot& expected);

// The Unix path Wine uses for a Windows path ("" when there is none).
std::string UnixPath(const std::string& windowsPath);

// Points a Wine drive letter at a folder and gives it a type (DRIVE_REMOVABLE for a floppy,
// DRIVE_FIXED for a hard disk), through Wine's mount manager; undone when destroyed.
class ScopedDrive {
public:
    ScopedDrive(char letter, const std::string& windowsFolder, UINT driveType);
    ~ScopedDrive();
    ScopedDrive(const ScopedDrive&) = delete;
    ScopedDrive& operator=(const ScopedDrive&) = delete;
    bool ok() const { return m_ok; }
    // "A:\" for letter A.
    std::string root() const { return std::string(1, m_letter) + ":\\"; }

private:
    char m_letter;
    bool m_ok = false;
};

bool DefineWineDrive(char letter, const std::string& unixPath, UINT driveType);
bool RemoveWineDrive(char letter);

}  // namespace testing_support
