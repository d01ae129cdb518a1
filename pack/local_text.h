#pragma once
// Text between the tool's three encodings: code page 932 inside (as info.txt, archive member
// names and Mendor's messages are), the platform's file names and console (UTF-8 natively,
// code page 932 on Windows), and UTF-8 layout files.
#include <filesystem>
#include <string>

namespace pack {

// A local file name or console text from code page 932, and back. False when a character has
// no counterpart (the text is then left as it was).
bool Cp932ToLocal(const std::string& cp932, std::string& local);
bool LocalToCp932(const std::string& local, std::string& cp932);
bool Utf8ToCp932(const std::string& utf8, std::string& cp932);

// A path of std::filesystem from a local path text, and back. On Windows through UTF-16 with
// the ANSI code page: mingw's std::filesystem widens a narrow path byte by byte and narrows one
// to UTF-8, which spoils every double-byte character of a code page 932 path.
std::filesystem::path PathOf(const std::string& local);
std::string LocalOf(const std::filesystem::path& path);

// A local path or file name as messages quote it: code page 932, each character that has no
// counterpart shown as "?". Messages are code page 932 throughout and meet the console's
// encoding only in Print.
std::string Shown(const std::string& local);

// Console output of code page 932 text.
void Print(const std::string& cp932);
void PrintError(const std::string& cp932);

}  // namespace pack
