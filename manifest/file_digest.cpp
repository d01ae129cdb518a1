/*
 * Reads files whole for two callers. DigestFile streams a file through SHA-256 in 64 KB chunks,
 * counting its bytes. LoadManifestFile reads a folder's manifest into memory under a 4 MB cap and
 * hands the bytes to ReadManifest. Neither returns a partial result: a failure leaves the digest
 * unread or the manifest refused.
 */
#include "manifest/file_digest.h"

#include <cstdio>
#include <cstdlib>

#include "digest/sha256.h"
#include "manifest/set_manifest.h"

namespace manifest {

FileDigest DigestFile(const std::string& path) {
    FileDigest result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return result;
    // Large reads: a floppy is read once, track after track, rather than in small pieces.
    constexpr std::size_t kBufferSize = 64 * 1024;
    // A failed allocation skips the loop and counts as a failure below.
    char* buffer = static_cast<char*>(std::malloc(kBufferSize));
    Sha256 hash;
    uint64_t size = 0;
    std::size_t got = 0;
    while (buffer && (got = std::fread(buffer, 1, kBufferSize, file)) > 0) {
        hash.Update(buffer, got);
        size += got;
    }
    const bool failed = !buffer || std::ferror(file) != 0;
    std::free(buffer);
    std::fclose(file);
    // Any read error, allocation failure or hash error returns the default result with read false,
    // so size and hash never describe part of a file.
    if (failed || !hash.Ok()) return result;
    result.read = true;
    result.size = size;
    result.sha256 = ToHex(hash.Final());
    return result;
}

ManifestFile LoadManifestFile(const std::string& folder, SetManifest& manifest,
                              ReadResult& result) {
    constexpr std::size_t kMaxBytes = 4u << 20;
    std::FILE* file = std::fopen((folder + kFileName).c_str(), "rb");
    if (!file) return ManifestFile::Absent;
    std::string bytes;
    char buffer[8192];
    std::size_t got = 0;
    while (bytes.size() <= kMaxBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    const bool failed = std::ferror(file) != 0 || bytes.size() > kMaxBytes;
    std::fclose(file);
    if (failed) {
        result.error = ReadError::Truncated;
        result.line = 0;
        return ManifestFile::Refused;
    }
    // result is overwritten with the parser's outcome, line included.
    result = ReadManifest(bytes.data(), bytes.size(), manifest);
    return result.Ok() ? ManifestFile::Read : ManifestFile::Refused;
}

}  // namespace manifest
