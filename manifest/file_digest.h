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

namespace manifest {

struct SetManifest;
struct ReadResult;

enum class ManifestFile {
    Absent,   // no MENDOR.SET there (or it cannot be opened)
    Read,     // read and understood
    Refused,  // there, but not a manifest this reader takes whole (result says why)
};

// MENDOR.SET of a folder (folder ready to take a file name). A file over 4 MB is refused.
ManifestFile LoadManifestFile(const std::string& folder, SetManifest& manifest,
                              ReadResult& result);

}  // namespace manifest
