/*
 * Extracts an archive all or nothing in two phases. Decode reads every member and writes each file
 * member into a temporary file in the destination folder, recording in m_files where it must go;
 * Commit then sets existing files aside under backup names and renames each temporary into place,
 * undoing the moves already done when one fails. Temporaries still left are removed by Discard
 * when the Extraction is destroyed. When progress is asked for, CountingSource counts archive
 * bytes read and ReportingSink turns each written block into a position report.
 */
#include "lzh/command/extract.h"

#include <cstdio>
#include <map>
#include <vector>

#include "lzh/command/extract_progress.h"
#include "lzh/command/file_ops.h"
#include "lzh/command/format_text.h"
#include "lzh/command/messages.h"
#include "lzh/core/archive_reader.h"
#include "lzh/core/names.h"

namespace lzh_command {
namespace {

// temporary is cleared once the file is moved into place and backup is set only while an old file
// waits aside; Commit and its rollback test these strings for emptiness.
struct PlannedFile {
    std::string target;     // the file name in the destination folder
    std::string temporary;  // its complete, checked content
    std::string backup;     // where the file it replaces waits until the end
};

constexpr const char kTemporaryPrefix[] = "~lzh";
constexpr const char kBackupPrefix[] = "~lzb";

// Creates a new, empty-named temporary file in the folder; the name is free at that moment.
std::unique_ptr<OutputFile> CreateTemporary(const std::string& prefix, std::string& path,
                                            FileError& error) {
    // The counter is shared by all calls, so names continue across members: ~lzh0001.tmp,
    // ~lzh0002.tmp and on, wrapping after ffff.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char name[32];
        FormatText(name, sizeof name, "%s%04x.tmp", kTemporaryPrefix, (++counter) & 0xFFFF);
        path = prefix + name;
        std::unique_ptr<OutputFile> file = OutputFile::CreateNew(path, error);
        // Only a failure reported as FileError::Other with something already at that path is
        // retried with the next name; success or any other failure is returned at once, with error
        // as CreateNew set it.
        if (file || error != FileError::Other || !PathExists(path)) return file;
    }
    return nullptr;
}

// A free name for moving an existing file aside.
std::string FreeName(const std::string& prefix) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char name[32];
        FormatText(name, sizeof name, "%s%04x.tmp", kBackupPrefix, (++counter) & 0xFFFF);
        // Only existence is checked; an empty result after 1000 taken names makes Commit fail.
        if (!PathExists(prefix + name)) return prefix + name;
    }
    return std::string();
}

// The archive as the reader takes it, counting the bytes taken (only when progress is shown).
class CountingSource : public lzh::ByteSource {
  public:
    explicit CountingSource(lzh::ByteSource& source) : m_source(source) {}
    long Read(uint8_t* buffer, size_t size) override {
        long n = m_source.Read(buffer, size);
        // End and errors (n <= 0) add nothing to the count.
        if (n > 0) m_count += static_cast<uint64_t>(n);
        return n;
    }
    uint64_t Count() const { return m_count; }

  private:
    lzh::ByteSource& m_source;
    uint64_t m_count = 0;
};

// Passes a member's decoded bytes on to its file and reports each block written. The archive
// position moves through the member's packed data in step with its output.
class ReportingSink : public lzh::ByteSink {
  public:
    ReportingSink(lzh::ByteSink& out, ExtractProgress& progress, ExtractPosition& position,
                  uint64_t packedSize)
        : m_out(out),
          m_progress(progress),
          m_position(position),
          m_dataStart(position.archiveDone),
          m_packedSize(packedSize) {}
    bool Write(const uint8_t* data, size_t size) override {
        if (!m_out.Write(data, size)) return false;
        ExtractPosition& p = m_position;
        p.memberDone += size;
        // The archive position is interpolated: with memberSize 1000, packedSize 400 and data
        // starting at 5000, 250 bytes written give share 0.25 and archiveDone 5100. An empty
        // member counts as fully read.
        double share = p.memberSize ? static_cast<double>(p.memberDone) / p.memberSize : 1.0;
        if (share > 1.0) share = 1.0;
        p.archiveDone = m_dataStart + static_cast<uint64_t>(share * m_packedSize);
        if (p.archiveDone > p.archiveSize) p.archiveDone = p.archiveSize;
        m_progress.Report(p);
        return true;
    }

  private:
    lzh::ByteSink& m_out;
    ExtractProgress& m_progress;
    ExtractPosition& m_position;
    uint64_t m_dataStart;
    uint64_t m_packedSize;
};

class Extraction {
  public:
    Extraction(const std::string& archive, const std::string& folder)
        : m_archive(archive), m_prefix(FolderPrefix(folder)) {}
    // Reports every member written; counted is the source Decode reads.
    void Report(ExtractProgress* progress, const CountingSource* counted, uint64_t archiveSize) {
        m_progress = progress;
        m_counted = counted;
        m_position.archiveSize = archiveSize;
    }
    // Removes the temporaries of members not yet placed, so any early return from ExtractArchive
    // cleans up what Decode wrote.
    ~Extraction() { Discard(); }

    bool Decode(lzh::ByteSource& source, std::string& message);
    bool Commit(std::string& message);

  private:
    bool DecodeMember(lzh::ArchiveReader& reader, const lzh::MemberHeader& header,
                      std::string& message);
    lzh::Status DecodeInto(lzh::ArchiveReader& reader, const lzh::MemberHeader& header,
                           const std::string& display, lzh::ByteSink& out);
    void Discard();
    // Moving the decoded members into place takes its own time on a large archive: each move
    // is reported (target about to be moved, done of all moved so far).
    void ReportPlacing(const std::string& target, size_t done) {
        if (!m_progress) return;
        m_position.member = target;
        m_position.memberDone = m_position.memberSize = 0;
        m_position.placed = done;
        m_position.placeTotal = m_files.size();
        m_progress->Report(m_position);
    }

    std::string m_archive;
    std::string m_prefix;
    std::vector<PlannedFile> m_files;
    std::map<std::string, size_t> m_byName;  // index in m_files by FileNameKey
    ExtractProgress* m_progress = nullptr;
    const CountingSource* m_counted = nullptr;
    ExtractPosition m_position;
};

bool Extraction::Decode(lzh::ByteSource& source, std::string& message) {
    lzh::ArchiveReader reader(source);
    lzh::MemberHeader header;
    std::string member;
    for (;;) {
        lzh::Status s = reader.Next(header);
        if (s == lzh::Status::End) return true;
        if (s != lzh::Status::Ok) {
            // Only an unknown method names the member in the message; other errors name just the
            // archive.
            member = s == lzh::Status::UnknownMethod ? DisplayPath(header) : std::string();
            message = ArchiveMessage(s, m_archive, member, std::string(header.method));
            return false;
        }
        if (header.IsDirectory()) continue;  // folders are not recreated
        if (!DecodeMember(reader, header, message)) return false;
    }
}

bool Extraction::DecodeMember(lzh::ArchiveReader& reader, const lzh::MemberHeader& header,
                              std::string& message) {
    std::string display = DisplayPath(header);
    // The name check uses the last component of the Unicode path only when the plain path is
    // empty.
    lzh::NameProblem problem = header.path.empty() && !header.unicodePath.empty()
                                   ? lzh::CheckPlainFileName(lzh::LastComponent(header.unicodePath))
                                   : lzh::CheckPlainFileName(lzh::LastComponent(header.path));
    if (problem != lzh::NameProblem::Ok) {
        message = UnsafeNameMessage(problem, m_archive, display);
        return false;
    }
    PlannedFile planned;
    if (!LocalFileName(header, planned.target)) {
        message = UnwritableNameMessage(m_archive, display);
        return false;
    }
    FileError error = FileError::None;
    std::unique_ptr<OutputFile> out = CreateTemporary(m_prefix, planned.temporary, error);
    if (!out) {
        message = WriteFailedMessage(m_prefix + planned.target, error == FileError::DiskFull);
        return false;
    }
    lzh::Status s = DecodeInto(reader, header, display, *out);
    // The member's time is set only after a complete decode; Close runs in every case so its own
    // write error is also seen.
    if (s == lzh::Status::Ok) out->SetTime(header);
    bool closed = out->Close();
    if (s != lzh::Status::Ok || !closed) {
        // The disk-full flag is read before the file object is destroyed.
        bool diskFull = out->Error() == FileError::DiskFull;
        out.reset();
        RemoveFile(planned.temporary);
        // A write error, or a decode that succeeded but failed to close, is reported against the
        // target file; any other status as an archive error.
        message = s == lzh::Status::WriteError || (s == lzh::Status::Ok && !closed)
                      ? WriteFailedMessage(m_prefix + planned.target, diskFull)
                      : ArchiveMessage(s, m_archive, display, std::string(header.method));
        return false;
    }
    // A later member of the same name wins, as it would when extracting one after the other.
    auto known = m_byName.find(FileNameKey(planned.target));
    if (known != m_byName.end()) {
        // The earlier entry is overwritten in place, so the file keeps the position of its first
        // occurrence in the placing order.
        PlannedFile& earlier = m_files[known->second];
        RemoveFile(earlier.temporary);
        earlier = planned;
        return true;
    }
    m_byName[FileNameKey(planned.target)] = m_files.size();
    m_files.push_back(planned);
    return true;
}

lzh::Status Extraction::DecodeInto(lzh::ArchiveReader& reader, const lzh::MemberHeader& header,
                                   const std::string& display, lzh::ByteSink& out) {
    if (!m_progress) return reader.Decode(out);
    m_position.member = display;
    m_position.memberDone = 0;
    m_position.memberSize = header.originalSize;
    // The member's start is taken from the bytes the reader has pulled so far, clamped to the
    // archive size.
    m_position.archiveDone = m_counted->Count();
    if (m_position.archiveDone > m_position.archiveSize)
        m_position.archiveDone = m_position.archiveSize;
    m_progress->Report(m_position);
    ReportingSink reporting(out, *m_progress, m_position, header.packedSize);
    return reader.Decode(reporting);
}

bool Extraction::Commit(std::string& message) {
    size_t done = 0;
    bool ok = true;
    for (; done < m_files.size(); ++done) {
        PlannedFile& f = m_files[done];
        ReportPlacing(f.target, done);
        std::string target = m_prefix + f.target;
        // A folder at the target name stops the whole commit.
        if (IsFolder(target)) {
            ok = false;
            break;
        }
        // An existing file is renamed aside rather than deleted, so it can be restored if a later
        // move fails.
        if (PathExists(target)) {
            f.backup = FreeName(m_prefix);
            if (f.backup.empty() || !RenameFile(target, f.backup)) {
                // Cleared so the rollback does not try to rename a backup that was never made.
                f.backup.clear();
                ok = false;
                break;
            }
        }
        if (!RenameFile(f.temporary, target)) {
            ok = false;
            break;
        }
        // An empty temporary marks the entry as moved into place.
        f.temporary.clear();
    }
    if (ok) {
        // A last report with placed equal to placeTotal, then the old files are deleted and
        // m_files is emptied so the destructor removes nothing.
        if (!m_files.empty()) ReportPlacing(m_files.back().target, m_files.size());
        for (PlannedFile& f : m_files)
            if (!f.backup.empty()) RemoveFile(f.backup);
        m_files.clear();
        return true;
    }
    // Put back what was there: the new files of the members already moved are removed and the
    // old files return under their names.
    message = WriteFailedMessage(m_prefix + m_files[done].target, false);
    // Entries 0 to done are rolled back; the failing entry still has its temporary, so its target
    // is not removed and only its backup is renamed back. Temporaries not yet moved, the failing
    // entry's included, are removed later by Discard.
    for (size_t i = 0; i <= done && i < m_files.size(); ++i) {
        PlannedFile& f = m_files[i];
        std::string target = m_prefix + f.target;
        if (f.temporary.empty()) RemoveFile(target);
        if (!f.backup.empty()) RenameFile(f.backup, target);
        f.backup.clear();
    }
    return false;
}

void Extraction::Discard() {
    for (PlannedFile& f : m_files)
        if (!f.temporary.empty()) RemoveFile(f.temporary);
    m_files.clear();
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool SameLetters(const std::string& a, size_t at, const char* b) {
    // Compares case-insensitively against a lowercase b, reading a without bounds checks;
    // IsExtractionTemporary first makes sure the name has 12 bytes.
    for (size_t i = 0; b[i]; ++i) {
        char c = a[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

bool IsExtractionTemporary(const std::string& name) {
    // Matches the names made above: 4-character prefix, 4 hex digits and ".tmp", letters in any
    // case, e.g. "~LZB00A1.TMP".
    if (name.size() != 12) return false;
    if (!SameLetters(name, 0, kTemporaryPrefix) && !SameLetters(name, 0, kBackupPrefix))
        return false;
    for (size_t i = 4; i < 8; ++i)
        if (!IsHexDigit(name[i])) return false;
    return SameLetters(name, 8, ".tmp");
}

std::unique_ptr<InputFile> OpenArchive(const std::string& archive, std::string& message) {
    FileError error = FileError::None;
    std::unique_ptr<InputFile> input = InputFile::Open(archive, error);
    if (!input) {
        // Only a missing file gets its own message; any other open failure is reported as an
        // archive read error.
        message = error == FileError::NotFound
                      ? ArchiveNotFoundMessage(archive)
                      : ArchiveMessage(lzh::Status::ReadError, archive, "", "");
    }
    return input;
}

bool ExtractArchive(const std::string& archive, const std::string& folder, std::string& message,
                    ExtractProgress* progress) {
    if (!FolderExists(folder)) {
        message = DestinationMissingMessage(folder);
        return false;
    }
    std::unique_ptr<InputFile> input = OpenArchive(archive, message);
    if (!input) return false;
    Extraction extraction(archive, folder);
    CountingSource counted(*input);
    if (progress) extraction.Report(progress, &counted, input->Size());
    // The counting wrapper is read through only when progress is shown; otherwise the reader reads
    // the file directly.
    lzh::ByteSource& source = progress ? static_cast<lzh::ByteSource&>(counted) : *input;
    // On a failed decode the Extraction's destructor removes the temporaries written so far.
    if (!extraction.Decode(source, message)) return false;
    input.reset();  // closed before files are moved: the archive may be one of them
    return extraction.Commit(message);
}

}  // namespace lzh_command
