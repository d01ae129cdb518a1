#include <windows.h>

#include "app/mendor_app.h"
#include "framework/program_directory.h"
#include "framework/app.h"
#include "silent/command_line.h"
#include "silent/exit_codes.h"
#include "silent/silent_run.h"

CMendorApp theApp;

namespace {

constexpr char kMsgNoOptions[] =
    "Mendor.exe はｵﾌﾟｼｮﾝを指定せずに起動してください(指定された引数: %s)。\n"
    "無人で更新するときは /silent を指定します。";
constexpr char kCaptionOptions[] = "アップデート";

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const CommandLineOptions options = ParseCommandLine(GetCommandLineA());
    if (options.silent) return RunSilent(options, ProgramDirectoryOf(GetModulePath()));
    // The wizard takes no arguments: one given is a mistake better shown than ignored.
    if (!options.firstArgument.IsEmpty()) {
        MessageBoxA(nullptr, FormatString(kMsgNoOptions, options.firstArgument.c_str()),
                    kCaptionOptions, MB_OK | MB_ICONERROR);
        return exit_code::kBadOption;
    }
    return AfxWinMain();
}
