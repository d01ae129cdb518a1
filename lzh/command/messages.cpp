/*
 * Builds the Japanese user messages, each quoting the archive, member or path in corner brackets,
 * and copies a finished message into a caller's byte buffer. Messages are plain concatenations of
 * the text and the quoted names, and CopyMessage cuts only at CP932 character boundaries.
 */
#include "lzh/command/messages.h"

#include <cstring>

namespace lzh_command {
namespace {

// CP932 lead bytes; the byte after one is the second half of the same character.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::string Quote(const std::string& name) { return "「" + name + "」"; }

}  // namespace

// An error value without a case here gives an empty message.
std::string CommandTextMessage(CommandTextError error, const std::string& word) {
    switch (error) {
        case CommandTextError::Empty:
            return "コマンドがありません。";
        case CommandTextError::UnknownCommand:
            return "コマンド" + Quote(word) + "は使えません。";
        case CommandTextError::UnknownSwitch:
            return "スイッチ" + Quote(word) + "は使えません。";
        case CommandTextError::MissingArchive:
            return "書庫の名前がありません。";
        case CommandTextError::MissingDestination:
            return "展開先のフォルダがありません。";
        case CommandTextError::ExtraArgument:
            return "余分な引数" + Quote(word) + "があります。";
        default:
            return std::string();
    }
}

std::string ArchiveNotFoundMessage(const std::string& archive) {
    return "書庫" + Quote(archive) + "が見つかりません。";
}

std::string DestinationMissingMessage(const std::string& folder) {
    return "展開先のフォルダ" + Quote(folder) + "がありません。";
}

// Header-level failures (read error, not an archive, damaged header) name only the archive even
// when a member is given; the later cases name the member too. For example Truncated with a member
// gives the archive, "の", the quoted member, then the text about being cut off.
std::string ArchiveMessage(lzh::Status status, const std::string& archive,
                           const std::string& member, const std::string& method) {
    std::string where = "書庫" + Quote(archive);
    std::string what = member.empty() ? where : where + "の" + Quote(member);
    switch (status) {
        case lzh::Status::ReadError:
            return where + "を読み込めません。";
        case lzh::Status::NotArchive:
            return where + "は LZH 書庫ではありません。";
        case lzh::Status::BadHeader:
            return where + "のヘッダが壊れています。";
        case lzh::Status::Truncated:
            return what + "は途中で切れています。";
        case lzh::Status::UnknownMethod:
            return what + "は対応していない圧縮方式 " + method + " で圧縮されています。";
        case lzh::Status::CorruptData:
            return what + "の圧縮データが壊れています。";
        case lzh::Status::CrcMismatch:
            return what + "で CRC エラーが発生しました。";
        default:
            return what + "を展開できません。";
    }
}

std::string UnsafeNameMessage(lzh::NameProblem problem, const std::string& archive,
                              const std::string& member) {
    return "書庫" + Quote(archive) + "の" + Quote(member) + "は展開できない名前です（" +
           NameProblemText(problem) + "）。";
}

std::string UnwritableNameMessage(const std::string& archive, const std::string& member) {
    return "書庫" + Quote(archive) + "の" + Quote(member) + "はこのシステムで使えない名前です。";
}

std::string WriteFailedMessage(const std::string& path, bool diskFull) {
    if (diskFull) return "ディスクの空きが足りないため" + Quote(path) + "を書き込めません。";
    return Quote(path) + "を書き込めません。";
}

// A null buffer or size 0 writes nothing. Otherwise at most size-1 bytes are kept: with size 3 and
// text "a" then a double-byte character, the character would end at byte 3, past the limit of 2,
// so only "a" is copied. A lead byte at the very end of text counts as a single byte.
void CopyMessage(const std::string& text, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    size_t n = 0;
    // Whole characters only: a double-byte character either fits or is left out.
    while (n < text.size()) {
        size_t step =
            IsLeadByte(static_cast<unsigned char>(text[n])) && n + 1 < text.size() ? 2 : 1;
        if (n + step > size - 1) break;
        n += step;
    }
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

}  // namespace lzh_command
