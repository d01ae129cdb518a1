#pragma once
// The text of an update journal: one record a line, CP932, fields separated by tabs (no file
// name can hold a tab). A record is written and flushed before the change it protects, so a
// line cut short by a crash protects a change that was never made and is ignored.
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

// Parses a journal's bytes. False when a whole line is no record (the journal is damaged);
// a last line without its line end is ignored.
bool ParseJournal(const std::string& bytes, std::vector<JournalRecord>& records);

bool IsComplete(const std::vector<JournalRecord>& records);
