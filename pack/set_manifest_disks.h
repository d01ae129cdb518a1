#pragma once
// MENDOR.SET on the disks of a set: written by build (the same bytes onto every disk), and
// checked by check (one set id and one text on every disk, every file listed present with its
// size and SHA-256, files not listed reported).
#include <cstdint>
#include <string>
#include <vector>

#include "pack/disk_set.h"
#include "pack/set_check.h"

namespace pack {

// One file of the set as the manifest lists it.
struct SetFile {
    int disk;
    std::string name;       // code page 932, as on the disk
    std::string localPath;  // where it was written
};

// What the manifest of a set can take at most, for the room of each disk: the names of the
// files every disk carries, of those only some carry, and the number of disks.
uint64_t ManifestBytesBound(const std::string& title, const std::vector<std::string>& everyDisk,
                            const std::vector<std::string>& others, int disks);

// Hashes the files and writes the manifest into each disk folder, with a new set id. False with
// the reasons (code page 932).
bool WriteSetManifest(const std::vector<std::string>& diskFolders, const std::string& title,
                      bool hasSequence, uint64_t sequence, const std::vector<SetFile>& files,
                      std::vector<std::string>& errors);

// Findings about the manifests of the disks; none when no disk carries one.
void CheckSetManifests(const DiskSet& set, std::vector<Finding>& out);

}  // namespace pack
