#pragma once
// Extraction of every file member into one folder, all or nothing: each member is decoded and
// checked into a temporary file beside its target; only when all are complete do they replace
// the existing files, and a failure while replacing puts the old files back.
#include <memory>
#include <string>

#include "lzh/command/extract_progress.h"
#include "lzh/command/file_ops.h"

namespace lzh_command {

// Opens an archive for reading; null with the user's message (not found, cannot read) when it
// does not open.
std::unique_ptr<InputFile> OpenArchive(const std::string& archive, std::string& message);

// archive: the file to read (its extension already supplied); folder: the destination.
// progress (may be null) hears of every member and block written.
bool ExtractArchive(const std::string& archive, const std::string& folder, std::string& message,
                    ExtractProgress* progress = nullptr);

// True for the names extraction gives the files it keeps beside their targets while it runs: a
// member's decoded content ("~lzh" four hex digits ".tmp") and an existing file moved aside
// ("~lzb..."). A process killed inside an extraction leaves them; whoever puts the folder back
// removes them by these names.
bool IsExtractionTemporary(const std::string& name);

}  // namespace lzh_command
