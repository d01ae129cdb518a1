/*
 * Captures a folder tree into a FrozenTree keyed by relative path, with folders marked by a
 * trailing backslash. Each entry records attributes, and for files the size, file index and bytes.
 * Thaw rebuilds a folder from such a tree and takes a content function, so files can be restored
 * with their stored bytes through AsFrozen or with other contents. Thaw first clears the folder,
 * then creates every entry, and only then sets attributes.
 */
#include "engine/tests/frozen_tree.h"

#include "tests/support/test_support.h"

namespace engine_testing {

using namespace testing_support;

namespace {

// relative carries the path prefix down the recursion, so every key is relative to the top folder.
void FreezeInto(const std::string& folder, const std::string& relative, FrozenTree& tree) {
    for (const std::string& name : ListFolder(folder + relative)) {
        const std::string path = relative + name;
        FrozenFile file;
        file.attributes = GetFileAttributesA((folder + path).c_str());
        file.folder = (file.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (file.folder) {
            tree[path + "\\"] = file;
            FreezeInto(folder, path + "\\", tree);
            continue;
        }
        WIN32_FILE_ATTRIBUTE_DATA data;
        // The size is taken apart from reading, so a file that cannot be read still has its
        // length, which AsFrozen uses.
        if (GetFileAttributesExA((folder + path).c_str(), GetFileExInfoStandard, &data))
            file.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        file.identity = FileIdentity(folder + path);
        file.bytes = ReadFileBytes(folder + path, &file.readable);
        tree[path] = file;
    }
}

}  // namespace

uint64_t FileIdentity(const std::string& path) {
    // Opening with no access rights and all share modes lets files held open elsewhere still be
    // queried. Backup semantics are needed to open folders. The function returns 0 when the open
    // or the query fails.
    HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(handle, &info) != FALSE;
    CloseHandle(handle);
    return ok ? (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow : 0;
}

FrozenTree Freeze(const std::string& folder) {
    FrozenTree tree;
    FreezeInto(folder, "", tree);
    return tree;
}

void Thaw(const std::string& folder, const FrozenTree& tree,
          const std::function<std::string(const FrozenFile&)>& content) {
    // Everything already in the folder is removed first, so only the frozen entries remain.
    for (const std::string& name : ListFolder(folder)) RemoveTree(folder + name);
    // Parents sort before what they hold.
    for (const auto& entry : tree) {
        const std::string path = folder + entry.first;
        if (entry.second.folder)
            MakeDirs(path.substr(0, path.size() - 1));
        else
            WriteFileBytes(path, content(entry.second));
    }
    // Attributes are applied only after every entry exists, so no attribute set on one entry is in
    // force while later entries are being created.
    for (const auto& entry : tree) {
        const std::string& name = entry.first;
        const std::string path = folder + (entry.second.folder ? name.substr(0, name.size() - 1) : name);
        SetFileAttributesA(path.c_str(), entry.second.attributes);
    }
}

std::string AsFrozen(const FrozenFile& file) {
    // An unreadable file comes back as zero bytes of its recorded size.
    return file.readable ? file.bytes : std::string(file.size, '\0');
}

}  // namespace engine_testing
