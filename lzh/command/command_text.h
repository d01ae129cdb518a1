#pragma once
// The command text: a command letter, switches, the archive and, for e, the destination.
//   e -mcwC:\WINDOWS "A:\DATA" "C:\PRODUCT\"
// Everything between the command and the first quoted name is switches (the folder of -mcw may
// hold spaces); without quotes, names are separated by spaces.
#include <string>

namespace lzh_command {

struct CommandText {
    char command = 0;  // 'e', 'l' or 't'
    std::string archive;
    std::string destination;
};

enum class CommandTextError {
    None,
    Empty,
    UnknownCommand,
    UnknownSwitch,
    MissingArchive,
    MissingDestination,
    ExtraArgument
};

// error names the offending word, where there is one.
CommandTextError ParseCommandText(const std::string& text, CommandText& out, std::string& word);

// The archive name with ".lzh" added when its last component has no extension.
std::string WithArchiveExtension(const std::string& name);

}  // namespace lzh_command
