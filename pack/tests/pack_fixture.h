#pragma once
// Update sets for the tests: a temporary folder with one folder per disk, a correct two-disk
// set to seed mistakes into, and small files (bitmaps, archives) it is made of.
#include <cstdint>
#include <string>
#include <vector>

#include "lzh/tests/archive_testing.h"

namespace pack_testing {

class TempRoot {
  public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;
    std::string Path(const std::string& relative) const;

  private:
    std::string m_root;
};

void WriteFile(const std::string& path, const std::string& bytes);
// A code page 932 name as this platform's file names spell it.
std::string Local(const std::string& cp932);
std::string ReadFile(const std::string& path);
// The members of the archive file, decoded whole (a failure to decode it fails the test).
std::vector<lzh_testing::DecodedMember> Members(const std::string& archivePath);

// A 2 x 2 24-bit bitmap file.
std::string TinyBitmap();
// An LZH archive of named members, made with our encoder.
std::string Archive(const std::vector<std::pair<std::string, std::string>>& members);

// A layout (UTF-8) with a title, a keyword, the picture p.bmp on every picture line and the
// entry lines given.
std::string LayoutOf(const std::string& entries);
// Bytes that do not compress.
std::string Noise(size_t size, uint32_t seed);

// A correct set: disk1 (Mendor.exe, info.txt, pictures, PROG, START1, START2, README.TXT) and
// disk2 (pictures, DATA, MASTER21.DAT). info.txt is made from the lines given (entries after
// line 41), so tests can change them.
struct GoodSet {
    std::vector<std::string> lines;  // info.txt, code page 932, without line ends
    GoodSet();
    void Write(const TempRoot& root) const;
};

}  // namespace pack_testing
