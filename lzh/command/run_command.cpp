/*
 * Runs one command line: the text is parsed, the archive name gets its extension, and "e" is
 * handed to ExtractArchive while every other command reads the archive here. Listing appends one
 * line per member header to report, and testing also decodes each member into a sink that stores
 * nothing, so its CRC is checked. Either stops at the first failure and returns only the message
 * for it.
 */
#include "lzh/command/run_command.h"

#include <cinttypes>
#include <cstdio>

#include "lzh/command/command_text.h"
#include "lzh/command/extract.h"
#include "lzh/command/file_ops.h"
#include "lzh/command/format_text.h"
#include "lzh/command/messages.h"
#include "lzh/core/archive_reader.h"

namespace lzh_command {
namespace {

std::string ListLine(const lzh::MemberHeader& h) {
    char line[128];
    // Columns: original size, packed size, at most five characters of the method, header level,
    // CRC in hex, time, then the display name.
    FormatText(line, sizeof line, "%12" PRIu64 " %12" PRIu64 " %.5s  %d  %04X  %s  ",
               h.originalSize, h.packedSize, h.method, h.level, h.crc, FormatMemberTime(h).c_str());
    return line + DisplayPath(h) + "\n";
}

// l lists every header; t also decodes every member and checks its CRC, storing nothing.
bool ReadArchive(const std::string& archive, bool test, std::string& report, std::string& message) {
    std::unique_ptr<InputFile> input = OpenArchive(archive, message);
    if (!input) return false;
    // The column heading is written for a listing only; a test report holds just its summary line.
    if (!test) report = "      サイズ       圧縮後 方式   Lv  CRC   日時                 名前\n";
    lzh::ArchiveReader reader(*input);
    lzh::MemberHeader header;
    unsigned members = 0;
    for (;;) {
        lzh::Status s = reader.Next(header);
        if (s == lzh::Status::End) break;
        // Decoding is reached only after Next succeeded, so a test failure may come from either
        // call.
        if (s == lzh::Status::Ok && test) {
            lzh::NullSink sink;
            s = reader.Decode(sink);
        }
        if (s != lzh::Status::Ok) {
            // Failures in reading a header name no member, since the header may not have been
            // read; failures in a member's data name it.
            bool named = s != lzh::Status::BadHeader && s != lzh::Status::NotArchive &&
                         s != lzh::Status::ReadError;
            message = ArchiveMessage(s, archive, named ? DisplayPath(header) : "",
                                     std::string(header.method));
            return false;
        }
        ++members;
        if (!test) report += ListLine(header);
    }
    char summary[96];
    FormatText(summary, sizeof summary,
               test ? "%u 個のメンバを検査しました。異常はありません。\n" : "%u 個のメンバ\n",
               members);
    report += summary;
    return true;
}

}  // namespace

bool RunCommand(const std::string& text, std::string& report, std::string& message,
                ExtractProgress* progress) {
    CommandText command;
    std::string word;
    CommandTextError error = ParseCommandText(text, command, word);
    if (error != CommandTextError::None) {
        message = CommandTextMessage(error, word);
        return false;
    }
    std::string archive = WithArchiveExtension(command.archive);
    // Extraction writes no report; its result and message come straight from ExtractArchive.
    if (command.command == 'e')
        return ExtractArchive(archive, command.destination, message, progress);
    return ReadArchive(archive, command.command == 't', report, message);
}

}  // namespace lzh_command
