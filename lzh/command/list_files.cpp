/*
 * Walks the archive's member headers with ArchiveReader, never calling Decode, and collects the
 * local file name and original size of each member that is not a folder. The list is cleared
 * first, and the walk stops at the first damaged header or unwritable name, so on failure files
 * holds only the members gathered before it.
 */
#include "lzh/command/list_files.h"

#include "lzh/command/extract.h"
#include "lzh/command/file_ops.h"
#include "lzh/command/messages.h"
#include "lzh/core/archive_reader.h"

namespace lzh_command {

bool ListArchiveFiles(const std::string& archive, std::vector<ArchiveFile>& files,
                      std::string& message) {
    files.clear();
    std::unique_ptr<InputFile> input = OpenArchive(archive, message);
    if (!input) return false;
    lzh::ArchiveReader reader(*input);
    lzh::MemberHeader header;
    for (;;) {
        const lzh::Status s = reader.Next(header);
        if (s == lzh::Status::End) return true;
        if (s != lzh::Status::Ok) {
            message = ArchiveMessage(s, archive, std::string(), std::string(header.method));
            return false;
        }
        if (header.IsDirectory()) continue;
        ArchiveFile file;
        // A name LocalFileName cannot produce here fails the whole listing rather than skipping
        // the member.
        if (!LocalFileName(header, file.name)) {
            message = UnwritableNameMessage(archive, DisplayPath(header));
            return false;
        }
        file.size = header.originalSize;
        files.push_back(file);
    }
}

}  // namespace lzh_command
