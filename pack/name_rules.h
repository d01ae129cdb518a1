#pragma once
// Names a file may have on the disks and in the product folder, read as code page 932 text
// (double-byte characters whole: the second byte of "ソ" or "表" is no backslash).
#include <string>

namespace pack {

// Empty when Windows and FAT can hold the name as a file's name (no device name such as CON or
// NUL.TXT, none of < > : " | ? * \ /, no control character, not ending in a dot or blank),
// else the reason as a message (code page 932).
std::string NameRefusal(const std::string& name);
// The same for each folder of a subfolder ("HELP\", "MASTER\21\"); "." and ".." and a drive
// are left to the checks of where a subfolder leads.
std::string SubfolderRefusal(const std::string& subfolder);
// Empty when an entry writing writtenName (a plain file's name; empty for an archive, whose
// members are checked as they are read) into subfolder stays inside the product folder and off
// Mendor's own files; else why Mendor refuses the whole update (code page 932).
std::string PlaceRefusal(const std::string& subfolder, const std::string& writtenName);
// The part after the last '/' or '\'.
std::string LastPathComponent(const std::string& path);

}  // namespace pack
