/*
 * Produces and verifies MENDOR.SET, the manifest each disk of an update set carries. On the build
 * side, ManifestBytesBound reserves room for it from fixed line lengths and name lengths.
 * WriteSetManifest hashes every file, gives the set a new id, serializes the manifest once and
 * writes those bytes into each disk folder. On the check side, CheckSetManifests takes the first
 * disk copy that reads as the reference and compares the other copies' set id and whole text with
 * it. It then checks the files the reference lists for each disk by size and SHA-256, and warns
 * about files it does not list.
 */
#include "pack/set_manifest_disks.h"

#include <fstream>
#include <iterator>

#include "manifest/file_digest.h"
#include "manifest/read_error_text.h"
#include "manifest/set_id.h"
#include "manifest/set_manifest.h"

namespace pack {
namespace {

// Bytes of a record without its name: "file ", three digits, a size of ten, the hash, blanks
// and the line break.
constexpr uint64_t kRecordBytes = 5 + 3 + 1 + 10 + 1 + 64 + 1 + 2;
// Every line but the records: the header, set, title (without the title), disks, sequence, end.
constexpr uint64_t kFixedBytes = 14 + 38 + 8 + 11 + 31 + 5;

// ok only says whether the file opened; an unopened file and an empty one both give an empty
// string, so callers must test ok rather than the text.
std::string ReadAll(const std::string& localPath, bool& ok) {
    std::ifstream in(localPath, std::ios::binary);
    ok = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Sums the fixed lines, the title and one record per listed name; with kFixedBytes 107 and
// kRecordBytes 87, a 10-byte title, everyDisk {"info.txt"} on 2 disks and others {"DATA.lzh"} give
// 117 + 2 × 95 + 95 = 402 bytes.
uint64_t ManifestBytesBound(const std::string& title, const std::vector<std::string>& everyDisk,
                            const std::vector<std::string>& others, int disks) {
    uint64_t bytes = kFixedBytes + title.size();
    for (const std::string& name : everyDisk)
        bytes += static_cast<uint64_t>(disks) * (kRecordBytes + name.size());
    for (const std::string& name : others) bytes += kRecordBytes + name.size();
    return bytes;
}

bool WriteSetManifest(const std::vector<std::string>& diskFolders, const std::string& title,
                      bool hasSequence, uint64_t sequence, const std::vector<SetFile>& files,
                      std::vector<std::string>& errors) {
    manifest::SetManifest set;
    if (!manifest::NewSetId(set.setId)) {
        errors.push_back(std::string(manifest::kFileName) +
                         ": セットIDの乱数をシステムから得られません。");
        return false;
    }
    set.title = title;
    set.diskCount = static_cast<int>(diskFolders.size());
    set.hasSequence = hasSequence;
    set.sequence = sequence;
    // An unreadable file adds an error and the loop goes on, so one pass names every unreadable
    // file.
    for (const SetFile& file : files) {
        const manifest::FileDigest digest = manifest::DigestFile(file.localPath);
        if (!digest.read) {
            errors.push_back("disk" + std::to_string(file.disk) + " " + file.name +
                             ": 読めないため MENDOR.SET に書けません。");
            continue;
        }
        set.files.push_back({file.disk, file.name, digest.size, digest.sha256});
    }
    // Any error stops the call before a single folder is written, including one already in errors
    // when the call began.
    if (!errors.empty()) return false;
    // Serialized once so every disk receives byte-identical text, which CheckSetManifests later
    // compares disk against disk.
    const std::string text = manifest::WriteManifest(set);
    for (const std::string& folder : diskFolders) {
        std::ofstream out(folder + "/" + manifest::kFileName, std::ios::binary);
        out << text;
        // Closing first flushes the file, so a failed write shows in the stream state tested next;
        // folders written before the failing one keep their copy.
        out.close();
        if (!out) {
            errors.push_back(folder + ": MENDOR.SET を書けません。");
            return false;
        }
    }
    return true;
}

void CheckSetManifests(const DiskSet& set, std::vector<Finding>& out) {
    const std::vector<Disk>& disks = set.disks();
    bool any = false;
    for (const Disk& disk : disks) any = any || disk.Find(manifest::kFileName) != nullptr;
    if (!any) return;

    auto error = [&out](const std::string& where, const std::string& text) {
        out.push_back({Severity::Error, where, text});
    };
    auto warning = [&out](const std::string& where, const std::string& text) {
        out.push_back({Severity::Warning, where, text});
    };
    // The first disk's manifest is the set's; every other disk must carry the same text.
    manifest::SetManifest first;
    std::string firstText;
    bool haveFirst = false;
    for (size_t d = 0; d < disks.size(); ++d) {
        const Disk& disk = disks[d];
        const int number = static_cast<int>(d) + 1;
        const std::string where = disk.label + " " + manifest::kFileName;
        const DiskFile* file = disk.Find(manifest::kFileName);
        // Reaching here means some other disk has a manifest, so its absence marks this disk as
        // possibly foreign, and its files are not checked.
        if (!file) {
            error(disk.label, "MENDOR.SET がありません。ほかのディスクにはあるので、"
                              "このディスクはこのセットのものではないかもしれません。");
            continue;
        }
        bool ok = false;
        const std::string text = ReadAll(file->localPath, ok);
        manifest::SetManifest read;
        const manifest::ReadResult result = manifest::ReadManifest(text.data(), text.size(), read);
        // The reader's line number prefixes the message when it gives one; a file that did not
        // open reports 読めません instead of a parse error.
        if (!ok || !result.Ok()) {
            error(where, (result.line ? std::to_string(result.line) + "行目: " : std::string()) +
                             (ok ? manifest::ReadErrorText(result.error) : "読めません。"));
            continue;
        }
        // The first disk whose manifest reads becomes the reference, so a later disk's copy stands
        // in when disk 1's is missing or broken; only that copy's disk count is compared with the
        // number of disks given.
        if (!haveFirst) {
            first = read;
            firstText = text;
            haveFirst = true;
            if (static_cast<size_t>(read.diskCount) != disks.size())
                error(where, "ディスク数が " + std::to_string(read.diskCount) + " 枚とありますが、" +
                                 std::to_string(disks.size()) + " 枚が指定されました。");
        } else if (read.setId != first.setId) {
            // A different set id skips this disk's file checks because the reference's records
            // belong to another set; the same id with different text is reported below but the
            // files are still checked.
            error(where, "別のセットのディスクです (このディスクのセットID " + read.setId +
                             "、1 枚目のセットID " + first.setId + ")。");
            continue;
        } else if (text != firstText) {
            error(where, "1 枚目の MENDOR.SET と内容が違います (セットIDは同じ)。");
        }
        // Every file listed for this disk, with its size and hash.
        for (const manifest::FileRecord& record : first.files) {
            // Records come from the reference, not this disk's own copy, and match this disk by
            // its 1-based position in the set.
            if (record.disk != number) continue;
            const DiskFile* onDisk = disk.Find(record.name);
            // A folder bearing the listed name counts as missing.
            if (!onDisk || onDisk->folder) {
                error(disk.label + " " + record.name, "MENDOR.SET にありますが、ディスクにありません。");
                continue;
            }
            // Size is compared before the hash, so each file gets at most one of these errors.
            const manifest::FileDigest digest = manifest::DigestFile(onDisk->localPath);
            if (!digest.read) {
                error(disk.label + " " + record.name, "読めません。");
            } else if (digest.size != record.size) {
                error(disk.label + " " + record.name,
                      "大きさが MENDOR.SET と違います (MENDOR.SET " + std::to_string(record.size) +
                          " バイト、ディスク " + std::to_string(digest.size) + " バイト)。");
            } else if (digest.sha256 != record.sha256) {
                error(disk.label + " " + record.name,
                      "内容が MENDOR.SET と違います (SHA-256 MENDOR.SET " + record.sha256 +
                          "、ディスク " + digest.sha256 + ")。");
            }
        }
        for (const DiskFile& onDisk : disk.files) {
            // Files on the disk that the reference does not list under this disk's number are only
            // warnings; the manifest itself is skipped.
            if (manifest::SameName(onDisk.name, manifest::kFileName)) continue;
            if (!first.Find(number, onDisk.name))
                warning(disk.label + " " + onDisk.name, "MENDOR.SET にないファイルです。");
        }
    }
}

}  // namespace pack
