// Times the update run from a set with its manifest (every archive's size and SHA-256 checked
// before it is extracted) and without it, in the same process, alternating the two; prints the
// median of each and their ratio. Then the time to check the files of one full 1.44 MB disk,
// and the time to read the set's files once without hashing them: what checking the data
// while it is extracted could save at most, since extraction then reads them again.
//   set_bench PRODUCT-FOLDER UPDATE-FOLDER [ROUNDS]
// The folders as for journal_bench; the update folder gets an info.txt and MENDOR.SET, and a
// folder DISK144 beside them with one file filling a 1.44 MB disk.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/applied_updates.h"
#include "engine/bench/bench_support.h"
#include "engine/set_verification.h"
#include "manifest/file_digest.h"
#include "manifest/set_id.h"
#include "manifest/set_manifest.h"

namespace {

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// MENDOR.SET of one disk listing every file of the folder.
bool WriteManifestOf(const std::string& folder) {
    manifest::SetManifest set;
    if (!manifest::NewSetId(set.setId)) return false;
    set.title = "BENCH";
    set.diskCount = 1;
    for (const std::string& name : FileNames(folder, "*")) {
        if (name == manifest::kFileName) continue;
        const manifest::FileDigest digest = manifest::DigestFile(folder + name);
        if (!digest.read) return false;
        set.files.push_back({1, name, digest.size, digest.sha256});
    }
    return WriteBytes(folder + manifest::kFileName, manifest::WriteManifest(set));
}

// One whole run; with the manifest in place or moved aside.
double TimedSetRun(const std::string& product, const std::string& update, bool withManifest) {
    const std::string manifestPath = update + manifest::kFileName;
    const std::string aside = update + "MENDOR.OFF";
    if (withManifest) MoveFileA(aside.c_str(), manifestPath.c_str());
    else MoveFileA(manifestPath.c_str(), aside.c_str());
    // The same update again each time: the product forgets it first.
    DeleteFileA(AppliedUpdatesPath(product.c_str()).c_str());
    FileOperations files;
    return TimedRun(product, update, ArchiveNames(update), files);
}

// Seconds to read the files once, without hashing.
double ReadOnce(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<char> buffer(64 * 1024);
    const LARGE_INTEGER start = Now();
    for (const std::string& name : names) {
        std::FILE* file = std::fopen((folder + name).c_str(), "rb");
        if (!file) continue;
        while (std::fread(buffer.data(), 1, buffer.size(), file) > 0) {
        }
        std::fclose(file);
    }
    return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: set_bench PRODUCT-FOLDER UPDATE-FOLDER [ROUNDS]\n");
        return 2;
    }
    const std::string product = argv[1];
    const std::string update = argv[2];
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const std::vector<std::string> archives = FileNames(update, "*.lzh");
    if (archives.empty()) {
        std::fprintf(stderr, "no archives in %s\n", update.c_str());
        return 2;
    }
    if (!WriteBytes(update + "info.txt", "BENCH\r\n") || !WriteManifestOf(update)) {
        std::fprintf(stderr, "could not write the manifest into %s\n", update.c_str());
        return 1;
    }
    // Warm-up: the archives and the product in the page cache.
    TimedSetRun(product, update, true);
    TimedSetRun(product, update, false);
    std::vector<double> with, without;
    for (int i = 0; i < rounds; ++i) {
        const bool first = i % 2 == 0;
        (first ? with : without).push_back(TimedSetRun(product, update, first));
        (first ? without : with).push_back(TimedSetRun(product, update, !first));
    }
    const double a = Median(with), b = Median(without);
    std::printf("%zu archives, %d rounds (medians): without manifest %.3f s, with manifest %.3f s, "
                "ratio %.3f\n",
                archives.size(), rounds, b, a, a / b);

    // Reading the archives a second time (from the system's cache, as extraction does after
    // the check) against hashing them.
    MoveFileA((update + "MENDOR.OFF").c_str(), (update + manifest::kFileName).c_str());
    std::vector<double> reads;
    for (int i = 0; i < rounds; ++i) reads.push_back(ReadOnce(update, archives));
    std::vector<SetFileRef> files;
    for (const std::string& name : archives) files.push_back({1, name.c_str()});
    const SetVerification set(update.c_str(), nullptr);
    std::vector<double> checks;
    for (int i = 0; i < rounds; ++i) {
        SetFileFailure failure;
        const LARGE_INTEGER start = Now();
        if (!set.VerifyFiles(update.c_str(), files, failure)) return 1;
        checks.push_back(Seconds(start));
    }
    std::printf("the archives read once from the cache %.3f s (at most what checking during "
                "extraction saves), checked %.3f s\n",
                Median(reads), Median(checks));

    // One full 1.44 MB disk: a single file of 2847 clusters of 512 bytes.
    const std::string disk = update + "DISK144\\";
    CreateDirectoryA(disk.c_str(), nullptr);
    std::string bytes(2847 * 512, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    if (!WriteBytes(disk + "info.txt", "BENCH\r\n") || !WriteBytes(disk + "FULL.BIN", bytes) ||
        !WriteManifestOf(disk))
        return 1;
    const SetVerification full(disk.c_str(), nullptr);
    std::vector<double> disks;
    for (int i = 0; i < rounds; ++i) {
        SetFileFailure failure;
        const LARGE_INTEGER start = Now();
        if (!full.VerifyFiles(disk.c_str(), {{1, "FULL.BIN"}}, failure)) return 1;
        disks.push_back(Seconds(start));
    }
    std::printf("one full 1.44 MB disk (%zu bytes) checked from the cache in %.4f s\n",
                bytes.size(), Median(disks));
    return 0;
}
