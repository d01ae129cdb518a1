// Runs a whole update with Mendor.exe as a user who accepts everything, and reports each
// screen and where its picture is. Used by the demo when no person is at the screen.
//   mendor_drive [--undo] PROGRAM FLOPPY-FOLDER SCREENSHOT-FOLDER DISK1-FOLDER [DISK2-FOLDER ...]
//                                       --undo: "更新前に戻す" ticked, the last update undone
//   mendor_drive --drive-type ROOT      prints the drive's type (2 = removable, 3 = fixed)
// Paths are Windows paths. Exit code 0 when the program went through and ended, 1 otherwise.
#include <cstdio>

#include "tests/e2e/wizard_driver.h"

using namespace wizard_driver;

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--drive-type") {
        std::printf("%u\n", GetDriveTypeA(argv[2]));
        return 0;
    }
    WalkOptions options;
    if (argc > 1 && std::string(argv[1]) == "--undo") {
        options.undo = true;
        --argc;
        ++argv;
    }
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: mendor_drive [--undo] PROGRAM FLOPPY-FOLDER SCREENSHOT-FOLDER "
                     "DISK1 [DISK2 ...]\n");
        return 2;
    }
    options.floppyFolder = argv[2];
    options.screenshotFolder = argv[3];
    for (int i = 4; i < argc; ++i) options.disks.push_back(argv[i]);
    CreateDirectoryA(options.screenshotFolder.c_str(), nullptr);

    MendorProcess mendor;
    std::string error;
    if (!mendor.Start(argv[1], &error)) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    std::vector<Step> steps;
    const bool ok = AcceptEverything(mendor, options, steps, &error);
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        std::string text = s.text;
        for (size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, " / ");
        std::printf("%2u %-8s [%s] %s\n   -> %s   %s\n", static_cast<unsigned>(i + 1),
                    ScreenName(s.screen), s.caption.c_str(), text.c_str(), s.answer.c_str(),
                    s.screenshot.c_str());
        if (!s.panel.empty()) {
            std::printf("   progress panel under it: %s   %s\n", s.panel.c_str(),
                        s.panelScreenshot.c_str());
        }
    }
    if (!ok) {
        std::printf("FAILED: %s\n", error.c_str());
        return 1;
    }
    DWORD code = 0;
    mendor.WaitForExit(0, &code);
    std::printf("Mendor.exe ended (exit code %lu)\n", static_cast<unsigned long>(code));
    return 0;
}
