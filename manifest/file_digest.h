#pragma once
// The size and SHA-256 of a file, read once from start to end.
#include <cstdint>
#include <string>

namespace manifest {

struct FileDigest {
    bool read = false;   // false: the file could not be opened or read to its end
    uint64_t size = 0;
    std::string sha256;  // 64 lower-case hexadecimal digits when read
};

// path: a local path (code page 932 on Windows).
FileDigest DigestFile(const std::string& path);

}  // namespace manifest
