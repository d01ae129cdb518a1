#pragma once
// Update sets with a manifest for the end-to-end tests: MENDOR.SET written onto copies of the
// sample disks as mendor-pack build writes it, and the ways a set breaks afterwards.
#include <string>
#include <vector>

namespace manifest_sets {

// Writes one manifest into each folder (disk 1 first, each ready to take a file name), listing
// every file directly in it with its size and SHA-256, under a new set id; version replaces
// the format version written. The set id, or "" when it could not be written.
std::string WriteSetManifest(const std::vector<std::string>& diskFolders, int version = 1);
// One bit of the byte at that offset changed.
bool FlipByte(const std::string& path, size_t at);

}  // namespace manifest_sets
