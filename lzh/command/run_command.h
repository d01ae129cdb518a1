#pragma once
// Runs a command text: e (extract all or nothing), l (list), t (test). Shared by the command
// interface and the console tool.
#include <string>

namespace lzh_command {

// True on success. report receives the listing or test summary (code page 932); message the
// reason of a failure.
bool RunCommand(const std::string& text, std::string& report, std::string& message);

}  // namespace lzh_command
