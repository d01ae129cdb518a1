#pragma once
// MENDOR.SET, the manifest written identically onto every disk of an update set: which set the
// disk belongs to, and the size and SHA-256 of every file of every disk. Plain text in code
// page 932, one record a line (CR LF), readable in any text editor:
//
//   MENDOR-SET 1                     format version
//   set 0f1e2d3c4b5a69788796a5b4c3d2e1f0      set id: 128 random bits, new for every build
//   title ベモラ5 アップデート       line 1 of info.txt
//   disks 2                          number of disks
//   sequence 7                       optional
//   file 1 4096 <64 hex digits> info.txt      disk, size, SHA-256, name as on the disk
//   ...
//   end
//
// The reader takes bytes and refuses anything it does not fully understand: another version,
// a line cut short (every line ends with a line break, the last one is "end"), a number too
// large, a name with a folder in it or listed twice on one disk, a hash of the wrong length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace manifest {

constexpr char kFileName[] = "MENDOR.SET";
constexpr int kVersion = 1;
constexpr int kMaxDisks = 999;                    // as info.txt's disk numbers
constexpr uint64_t kMaxFileSize = 0xFFFFFFFFull;  // what FAT holds
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kMaxTitleBytes = 1024;
constexpr std::size_t kMaxFiles = 10000;  // 100 entries on up to 999 disks, with their pictures

struct FileRecord {
    int disk = 0;
    std::string name;    // code page 932, as on the disk
    uint64_t size = 0;
    std::string sha256;  // 64 lower-case hexadecimal digits
};

struct SetManifest {
    std::string setId;  // 32 lower-case hexadecimal digits
    std::string title;  // code page 932
    int diskCount = 0;
    bool hasSequence = false;
    uint64_t sequence = 0;
    std::vector<FileRecord> files;

    // The record of that name on that disk (ASCII letters in any case, as FAT compares
    // them), or null.
    const FileRecord* Find(int disk, const std::string& name) const;
};

enum class ReadError {
    None,
    NotManifest,     // the first line is no manifest header
    UnknownVersion,  // a version this reader does not know
    Truncated,       // a line without its line break, or no "end"
    BadRecord,       // a line that is not the record expected there
    BadNumber,       // not a decimal number, or one too large
    BadSetId,
    BadHash,         // not 64 hexadecimal digits
    BadName,         // empty, a folder in it, "." or "..", a control character
    DuplicateName,   // listed twice for one disk
    BadDisk,         // a file's disk number outside 1 to the number of disks
    TrailingData,    // anything after "end"
};

struct ReadResult {
    ReadError error = ReadError::None;
    int line = 0;  // the line it concerns (1 based), 0 when none
    bool Ok() const { return error == ReadError::None; }
};

ReadResult ReadManifest(const char* data, std::size_t size, SetManifest& manifest);
std::string WriteManifest(const SetManifest& manifest);

// True for 32 or 64 (length) hexadecimal digits; lower-case copies of them are what the
// manifest holds.
bool IsHexDigits(const std::string& text, std::size_t length);
// True when the name is a file name alone (no folder, no "." or "..", no control character,
// no character cut in two) of at most kMaxNameBytes bytes.
bool IsPlainName(const std::string& name);
// ASCII letters compared in any case, double-byte characters as they are.
bool SameName(const std::string& a, const std::string& b);

}  // namespace manifest
