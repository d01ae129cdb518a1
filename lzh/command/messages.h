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
// Why a name cannot be created ("デバイス名です"), without the final stop.
const char* NameProblemText(lzh::NameProblem problem);
std::string UnsafeNameMessage(lzh::NameProblem problem, const std::string& archive,
                              const std::string& member);
std::string UnwritableNameMessage(const std::string& archive, const std::string& member);
std::string WriteFailedMessage(const std::string& path, bool diskFull);

// Copies text into a buffer of size bytes, NUL-terminated, cut at a character boundary.
void CopyMessage(const std::string& text, char* buffer, size_t size);

}  // namespace lzh_command
