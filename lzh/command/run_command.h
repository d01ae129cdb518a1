#pragma once
// Runs a command text: e (extract all or nothing), l (list), t (test). Shared by the command
// interface and the console tool.
#include <string>

#include "lzh/command/extract_progress.h"

namespace lzh_command {

// True on success. report receives the listing or test summary (code page 932); message the
// reason of a failure. progress (may be null) hears how an extraction goes.
bool RunCommand(const std::string& text, std::string& report, std::string& message,
                ExtractProgress* progress = nullptr);

}  // namespace lzh_command
