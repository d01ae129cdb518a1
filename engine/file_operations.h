#pragma once
// Every change the update run makes to files goes through this one seam. The program uses the
// system's calls as they are; a test overrides Allow to count the operations and make the N-th
// one fail, or end the run there as a crash would. A benchmark overrides operations to measure
// the run without its journal.
#include <string>

#include "engine/archive_library.h"
#include "framework/cstring.h"

class FileOperations {
  public:
    virtual ~FileOperations() = default;

    // Renames within one volume, replacing an existing target, written through to the disk.
    virtual bool Move(const CString& from, const CString& to);
    // Renames a folder within one volume; the target must not exist.
    virtual bool MoveFolder(const CString& from, const CString& to);
    // Copies whole, replacing an existing target.
    virtual bool Copy(const CString& from, const CString& to);
    // True also when the file was not there.
    virtual bool Delete(const CString& path);
    virtual bool MakeFolder(const CString& path);
    virtual bool RemoveFolder(const CString& path);
    virtual bool SetAttributes(const CString& path, unsigned long attributes);
    // Appends the bytes to the file (made when missing) and puts them on the disk before
    // returning.
    virtual bool AppendFlushed(const CString& path, const std::string& bytes);
    // Puts the file's data, written by any means before, on the disk before returning. A
    // rename, copy or write reaches the disk's cache only: the system may write the names
    // (renames, new files) before the data, and a power cut in between leaves a file of the
    // right name and size with zeros or old data in it.
    virtual bool Flush(const CString& path);
    // The size and a 64-bit hash of the content (16 lower-case hexadecimal digits) of the file as
    // it is on the disk; false when it could not be read whole. It tells whether a file changed
    // since, not who changed it: a fast hash, as it reads every byte an update wrote before the
    // update may complete (SHA-256 through the system took 8 times as long). Changes nothing, so
    // it asks no Allow.
    virtual bool Digest(const CString& path, unsigned long long& size, std::string& hash);
    bool WriteProfile(const char* section, const char* key, const char* value,
                      const CString& iniPath);
    // One extraction command of the archive library; 0 = success, else its message.
    int Extract(ArchiveLibrary& archive, const CString& command, CString& message);

  protected:
    // Asked before each operation; false makes it fail without doing anything.
    virtual bool Allow(const char* /*operation*/, const CString& /*path*/) { return true; }
};
