#include <windows.h>

#include "app/mendor_app.h"
#include "engine/engine_messages.h"
#include "engine/set_start_check.h"
#include "framework/app.h"
#include "framework/program_directory.h"
#include "silent/command_line.h"
#include "silent/exit_codes.h"
#include "silent/silent_messages.h"
#include "silent/silent_run.h"
#include "silent/unattended_start.h"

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
    // Where no one can answer (a start-up script before anyone signs in, a service), a box or
    // the wizard would wait for ever: the start ends at once, its reason in the log.
    const bool attended = ScreenIsAttended();
    // The wizard takes no arguments: one given is a mistake better shown than ignored.
    if (!options.firstArgument.IsEmpty()) {
        const CString text = FormatString(kMsgNoOptions, options.firstArgument.c_str());
        if (!attended) return EndWithoutScreen(text);
        MessageBoxA(nullptr, text, kCaptionOptions, MB_OK | MB_ICONERROR);
        return exit_code::kBadOption;
    }
    if (!attended) return EndWithoutScreen(kLogNoScreen);
    // A set that carries a manifest is checked before the wizard reads any of its files.
    const CString folder = ProgramDirectoryOf(GetModulePath());
    const CString setRefusal = CheckStartFiles(SetVerification(folder, nullptr), folder);
    if (!setRefusal.IsEmpty()) {
        MessageBoxA(nullptr, setRefusal, kCaptionError, MB_OK | MB_ICONERROR);
        return exit_code::kSetDamaged;
    }
    return AfxWinMain();
}
