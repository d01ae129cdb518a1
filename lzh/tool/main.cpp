// mendor-lzh: the archive library's commands from a console, for people who make update disks.
//   mendor-lzh [--progress] e [-mcw<folder>] ARCHIVE FOLDER
//                                                extract every file (all or nothing); with
//                                                --progress, each member and its percentage
//                                                on standard error
//   mendor-lzh l ARCHIVE                         list members
//   mendor-lzh t ARCHIVE                         test every member's CRC
// Exit status 0 on success; otherwise the message on standard error.
#include <chrono>
#include <cstdio>
#include <string>

#include "lzh/command/file_ops.h"
#include "lzh/command/run_command.h"

namespace {

// "\r<member> NN%" on standard error, at most ten times a second: a console shows no more,
// and an archive of many small members is not slowed by its own report.
class ConsoleProgress : public lzh_command::ExtractProgress {
  public:
    void Report(const lzh_command::ExtractPosition& p) override {
        const auto now = std::chrono::steady_clock::now();
        if (now < m_next) return;
        m_next = now + std::chrono::milliseconds(100);
        const int percent =
            p.memberSize ? static_cast<int>(p.memberDone * 100 / p.memberSize) : 100;
        std::fprintf(stderr, "\r%s %3d%%", lzh_command::ForConsole(p.member).c_str(), percent);
    }

  private:
    std::chrono::steady_clock::time_point m_next;
};

}  // namespace

int main(int argc, char** argv) {
    const bool showProgress = argc > 1 && std::string(argv[1]) == "--progress";
    if (showProgress) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fputs(lzh_command::ForConsole(
                       "使い方: mendor-lzh [--progress] e [-mcw<フォルダ>] 書庫 展開先フォルダ\n"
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
    ConsoleProgress progress;
    const bool ok =
        lzh_command::RunCommand(text, report, message, showProgress ? &progress : nullptr);
    if (showProgress) std::fputs("\n", stderr);
    if (!ok) {
        std::fputs(lzh_command::ForConsole(message + "\n").c_str(), stderr);
        return 1;
    }
    std::fputs(lzh_command::ForConsole(report).c_str(), stdout);
    return 0;
}
