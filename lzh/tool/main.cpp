// mendor-lzh: the archive library's commands from a console, for people who make update disks.
//   mendor-lzh e [-mcw<folder>] ARCHIVE FOLDER   extract every file (all or nothing)
//   mendor-lzh l ARCHIVE                         list members
//   mendor-lzh t ARCHIVE                         test every member's CRC
// Exit status 0 on success; otherwise the message on standard error.
#include <cstdio>
#include <string>

#include "lzh/command/file_ops.h"
#include "lzh/command/run_command.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(
            lzh_command::ForConsole("使い方: mendor-lzh e [-mcw<フォルダ>] 書庫 展開先フォルダ\n"
                                    "        mendor-lzh l 書庫\n"
                                    "        mendor-lzh t 書庫\n"
                                    "書庫の名前に拡張子がなければ .lzh を補います。\n")
                .c_str(),
            stderr);
        return 2;
    }
    // The same command text the update program passes: names quoted, switches as given.
    std::string text = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        text += ' ';
        text += arg.size() > 1 && arg[0] == '-' ? arg : "\"" + arg + "\"";
    }
    std::string report;
    std::string message;
    if (!lzh_command::RunCommand(text, report, message)) {
        std::fputs(lzh_command::ForConsole(message + "\n").c_str(), stderr);
        return 1;
    }
    std::fputs(lzh_command::ForConsole(report).c_str(), stdout);
    return 0;
}
