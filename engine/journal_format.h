#pragma once
// The text of an update journal: one record a line, CP932, fields separated by tabs (no file
// name can hold a tab or any other control character). A record is written and flushed before
// the change it protects, so a last line torn by a crash protects a change that was never made
// and is ignored.
//
//   S <n> <path>   the file at path was set aside whole as saved copy n
//   A <path>       no file was at path: the update creates it
//   D <path>       the update creates the folder at path
//   C              the update completed
#include <string>
#include <vector>

struct JournalRecord {
    enum Kind { SavedFile, AbsentFile, CreatedFolder, Complete } kind;
    int saved = 0;  // SavedFile: the number of the saved copy
    std::string path;
};

std::string JournalLine(const JournalRecord& record);

// Parses a journal's bytes. False when a line before the last is no record (the journal is
// damaged); the last line is ignored when it has no line end or is no record (a crash tore it).
bool ParseJournal(const std::string& bytes, std::vector<JournalRecord>& records);

bool IsComplete(const std::vector<JournalRecord>& records);

// The files a complete update wrote, as they were when it completed: written.txt beside the
// journal, one line a file, "<size>\t<content hash in hex>\t<path>". It is on the disk before the
// record that marks the update complete. A journal without it (kept by an earlier version) has
// no such record: its files are taken as the update left them.
constexpr size_t kContentHashDigits = 16;
struct WrittenFile {
    unsigned long long size = 0;
    std::string hash;  // kContentHashDigits lower-case hexadecimal digits
    std::string path;
};

std::string WrittenLine(const WrittenFile& file);
// The lines that read as such; any other line is passed over.
std::vector<WrittenFile> ParseWrittenList(const std::string& bytes);
