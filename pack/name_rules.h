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
// The part after the last '/' or '\'.
std::string LastPathComponent(const std::string& path);

}  // namespace pack
