/*
 * Builds update sets that carry a manifest: WriteSetManifest digests every plain file of each disk
 * folder into one SetManifest, then writes the same text into every folder. FlipByte damages one
 * file afterwards.
 */
#include "tests/e2e/manifest_sets.h"

#include <windows.h>

#include "manifest/file_digest.h"
#include "manifest/set_id.h"
#include "manifest/set_manifest.h"
#include "tests/support/test_support.h"

namespace manifest_sets {

std::string WriteSetManifest(const std::vector<std::string>& diskFolders, int version) {
    manifest::SetManifest set;
    // Any failure here or below returns an empty string, which callers test with empty().
    if (!manifest::NewSetId(set.setId)) return std::string();
    set.title = "ベモラ5 アップデート";
    set.diskCount = static_cast<int>(diskFolders.size());
    for (size_t d = 0; d < diskFolders.size(); ++d) {
        WIN32_FIND_DATAA found;
        // The folder must end in a backslash so that the pattern lists only its direct entries.
        HANDLE find = FindFirstFileA((diskFolders[d] + "*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) return std::string();
        do {
            const std::string name = found.cFileName;
            // Subfolders such as DISK2 are skipped, and so is a manifest already there, so that a
            // rewrite does not list an older one.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
                manifest::SameName(name, manifest::kFileName))
                continue;
            const manifest::FileDigest digest = manifest::DigestFile(diskFolders[d] + name);
            if (!digest.read) return std::string();
            // Disks are numbered from 1, so folder index 0 becomes disk 1.
            set.files.push_back({static_cast<int>(d) + 1, name, digest.size, digest.sha256});
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    std::string text = manifest::WriteManifest(set);
    // Only the first 12 characters are overwritten; version 1 gives exactly 12, and version 10
    // makes the text one longer.
    text.replace(0, 12, "MENDOR-SET " + std::to_string(version));
    for (const std::string& folder : diskFolders)
        if (!testing_support::WriteFileBytes(folder + manifest::kFileName, text)) return std::string();
    return set.setId;
}

bool FlipByte(const std::string& path, size_t at) {
    std::string bytes = testing_support::ReadFileBytes(path);
    if (at >= bytes.size()) return false;
    // XOR 1 flips the lowest bit, so 'A' (0x41) becomes '@' (0x40).
    bytes[at] = static_cast<char>(bytes[at] ^ 1);
    // The attribute is cleared first so that a read-only copy can be overwritten.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return testing_support::WriteFileBytes(path, bytes);
}

}  // namespace manifest_sets
