#pragma once
// A folder as it is at one instant, put back later in place of the folder: what a killed
// process or a power cut leaves on the disk. The test's own unwinding after a simulated kill
// may still change files (the archive library removes its temporary files, as a live process
// would); putting the frozen state back undoes that.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine_testing {

// A file's identity on its volume: it stays through renames, a copy gets a new one. 0 when the
// file cannot be opened.
uint64_t FileIdentity(const std::string& path);

struct FrozenFile {
    bool folder = false;
    DWORD attributes = 0;
    uint64_t identity = 0;
    uint64_t size = 0;
    bool readable = false;  // false for a file held open without sharing (a file being written)
    std::string bytes;
};
// By path relative to the folder; a folder's path ends in a backslash.
using FrozenTree = std::map<std::string, FrozenFile>;

FrozenTree Freeze(const std::string& folder);
// Makes the folder hold exactly the tree, each file with the bytes content gives for it.
void Thaw(const std::string& folder, const FrozenTree& tree,
          const std::function<std::string(const FrozenFile&)>& content);
// The bytes as they were, zeros where they could not be read.
std::string AsFrozen(const FrozenFile& file);

}  // namespace engine_testing
