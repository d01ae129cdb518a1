// libFuzzer target: any bytes as a manifest. Nothing may read or write out of bounds or loop
// without end; what the reader accepts, written again, reads back to the same manifest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "manifest/set_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    manifest::SetManifest read;
    if (!manifest::ReadManifest(reinterpret_cast<const char*>(data), size, read).Ok()) return 0;
    const std::string written = manifest::WriteManifest(read);
    manifest::SetManifest again;
    if (!manifest::ReadManifest(written.data(), written.size(), again).Ok()) std::abort();
    if (manifest::WriteManifest(again) != written) std::abort();
    for (const manifest::FileRecord& file : read.files)
        if (read.Find(file.disk, file.name) == nullptr) std::abort();
    return 0;
}
