#pragma once
// Update sets for the tests: a temporary folder with one folder per disk, a correct two-disk
// set to seed mistakes into, and small files (bitmaps, archives) it is made of.
#include <string>
#include <vector>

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
std::string ReadFile(const std::string& path);

// A 2 x 2 24-bit bitmap file.
std::string TinyBitmap();
// An LZH archive of named members, made with our encoder.
std::string Archive(const std::vector<std::pair<std::string, std::string>>& members);

// A correct set: disk1 (Mendor.exe, info.txt, pictures, PROG, START1, START2, README.TXT) and
// disk2 (pictures, DATA, MASTER21.DAT). info.txt is made from the lines given (entries after
// line 41), so tests can change them.
struct GoodSet {
    std::vector<std::string> lines;  // info.txt, code page 932, without line ends
    GoodSet();
    void Write(const TempRoot& root) const;
};

}  // namespace pack_testing
