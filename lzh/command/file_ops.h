#pragma once
// The file system as extraction needs it; file_ops_win32.cpp (Win32 calls, names in code page
// 932) and file_ops_posix.cpp (the native tool, names in UTF-8) implement it.
#include <cstdint>
#include <memory>
#include <string>

#include "lzh/core/byte_source.h"
#include "lzh/core/member_header.h"

namespace lzh_command {

enum class FileError { None, NotFound, DiskFull, Other };

// The archive file.
class InputFile : public lzh::ByteSource {
  public:
    static std::unique_ptr<InputFile> Open(const std::string& path, FileError& error);
    // The file's size in bytes (0 when it cannot be told).
    virtual uint64_t Size() = 0;
};

// A new file that did not exist before (never an existing one).
class OutputFile : public lzh::ByteSink {
  public:
    static std::unique_ptr<OutputFile> CreateNew(const std::string& path, FileError& error);
    // Sets the modification time; unixTime when hasUnixTime, else the local DOS time.
    virtual void SetTime(const lzh::MemberHeader& header) = 0;
    // False when any write or the close failed; error says why.
    virtual bool Close() = 0;
    virtual FileError Error() const = 0;
};

bool FolderExists(const std::string& path);
bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);
// Removes a file, read-only or not.
bool RemoveFile(const std::string& path);
// Renames a file (read-only or not); fails when to exists.
bool RenameFile(const std::string& from, const std::string& to);

// The member's file name as this platform writes it (code page 932 on Windows, UTF-8
// natively), or false when the name cannot be written here. The name is checked beforehand.
bool LocalFileName(const lzh::MemberHeader& header, std::string& name);
// A name for messages and listings, in code page 932.
std::string DisplayPath(const lzh::MemberHeader& header);
// Equal for two local file names that name the same file (Windows ignores the case of ASCII
// letters; double-byte characters are compared as they are).
std::string FileNameKey(const std::string& name);
// "\" on Windows, "/" natively; a folder named without a trailing one gets it.
std::string FolderPrefix(const std::string& folder);
// The local time of a member as "YYYY-MM-DD hh:mm:ss".
std::string FormatMemberTime(const lzh::MemberHeader& header);

// Text of the library (code page 932) as the console shows it (UTF-8 natively).
std::string ForConsole(const std::string& text);

}  // namespace lzh_command
