#pragma once
// The messages a user reads when an archive cannot be extracted: Japanese (code page 932),
// naming the archive or member and the reason. Made here and nowhere else.
#include <cstddef>
#include <string>

#include "lzh/command/command_text.h"
#include "lzh/core/names.h"
#include "lzh/core/status.h"

namespace lzh_command {

std::string CommandTextMessage(CommandTextError error, const std::string& word);
std::string ArchiveNotFoundMessage(const std::string& archive);
std::string DestinationMissingMessage(const std::string& folder);
// A failure while reading the archive; member is empty when no member was being read.
std::string ArchiveMessage(lzh::Status status, const std::string& archive,
                           const std::string& member, const std::string& method);
// Why a name cannot be created ("デバイス名です"), without the final stop. Inline: Mendor.exe
// uses it only inside UnsafeNameMessage.
inline const char* NameProblemText(lzh::NameProblem problem) {
    switch (problem) {
        case lzh::NameProblem::Empty:
            return "名前が空です";
        case lzh::NameProblem::Dots:
            return "「.」や「..」、末尾が点か空白の名前です";
        case lzh::NameProblem::DriveOrColon:
            return "ドライブ名かコロンを含みます";
        case lzh::NameProblem::ControlCharacter:
            return "制御文字を含みます";
        case lzh::NameProblem::ReservedCharacter:
            return "ファイル名に使えない文字を含みます";
        case lzh::NameProblem::DeviceName:
            return "デバイス名です";
        case lzh::NameProblem::BrokenDoubleByte:
            return "不正な全角文字を含みます";
        default:
            return "使えない名前です";
    }
}
std::string UnsafeNameMessage(lzh::NameProblem problem, const std::string& archive,
                              const std::string& member);
std::string UnwritableNameMessage(const std::string& archive, const std::string& member);
std::string WriteFailedMessage(const std::string& path, bool diskFull);

// Copies text into a buffer of size bytes, NUL-terminated, cut at a character boundary.
void CopyMessage(const std::string& text, char* buffer, size_t size);

}  // namespace lzh_command
