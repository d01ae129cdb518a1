#pragma once
// Reading info.txt, the update description file, into the update record.
//
// Lines 1-41 are positional (uninstall key names, destination folder, flags, pictures, texts,
// system keywords); every later line is an install entry "disk,kind,file,subfolder".
#include <functional>
#include <string>

#include "update/update_record.h"

// Gives the next line without its line end; false at the end of the file.
using NextLine = std::function<bool(std::string& line)>;

// Fills a fresh record from the lines of info.txt.
void ParseUpdateDescription(const NextLine& nextLine, UpdateRecord& record);
// The same from the bytes of a whole file, read in text mode.
UpdateRecord ParseUpdateDescriptionBytes(const std::string& bytes);

// Parses one install entry line. False for a line that names no file (a blank line, a line with
// fewer than three fields): such a line is no entry at all. Fields are kept whole.
bool ParseInstallEntry(const std::string& line, InstallEntry& entry);

// Turns each tab and the character after it into CR LF, at most 100 times; a tab at the very end
// becomes CR LF too.
void ConvertTabs(CString& text);
