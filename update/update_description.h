#pragma once
// Reading info.txt, the update description file, into the update record.
//
// Lines 1-41 are positional (uninstall key names, destination folder, flags, pictures, texts,
// system keywords); every later line is an install entry "disk,kind,file,subfolder".
#include <functional>
#include <string>

#include "framework/text_lines.h"
#include "update/update_record.h"

// Gives the next line without its line end; false at the end of the file.
using NextLine = std::function<bool(std::string& line)>;

// Fills a fresh record from the lines of info.txt.
void ParseUpdateDescription(const NextLine& nextLine, UpdateRecord& record);
// The same from a text-mode reader; a read error marks the record as unreadable.
void ReadUpdateDescription(TextLineReader& reader, UpdateRecord& record);
// The same from the bytes of a whole file, read in text mode.
UpdateRecord ParseUpdateDescriptionBytes(const std::string& bytes);

enum class EntryLine {
    Entry,
    NoEntry,    // names no file (a blank line, fewer than three fields): no entry at all
    BadNumber,  // the disk or kind is no number from 0 to kMaxEntryNumber
};

// Parses one install entry line. Fields are kept whole; disk and kind are read as atoi reads
// them (leading number, no digits gives 0).
EntryLine ParseInstallEntry(const std::string& line, InstallEntry& entry);

// Turns each tab and the character after it into CR LF, at most 100 times; a tab at the very end
// becomes CR LF too.
void ConvertTabs(CString& text);
