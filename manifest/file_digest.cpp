#include "manifest/file_digest.h"

#include <cstdio>
#include <vector>

#include "digest/sha256.h"

namespace manifest {

FileDigest DigestFile(const std::string& path) {
    FileDigest result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return result;
    // Large reads: a floppy is read once, track after track, rather than in small pieces.
    std::vector<char> buffer(64 * 1024);
    Sha256 hash;
    uint64_t size = 0;
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        hash.Update(buffer.data(), got);
        size += got;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || !hash.Ok()) return result;
    result.read = true;
    result.size = size;
    result.sha256 = ToHex(hash.Final());
    return result;
}

}  // namespace manifest
