#include "pack/tool_runner.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace pack {
namespace {

const char kNoMtools[] =
    "フロッピーイメージには mtools (mformat, mcopy) が要ります。"
    "Debian では apt-get install mtools で入ります。";

#if !defined(_WIN32)
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool Run(const std::string& command) {
    return std::system(("(" + command + ") >/dev/null 2>&1 </dev/null").c_str()) == 0;
}
#endif

}  // namespace

bool MtoolsInstalled() {
#if defined(_WIN32)
    return false;
#else
    return Run("command -v mformat && command -v mcopy");
#endif
}

bool CopyOutOfImage(const std::string& image, std::string& folder, std::string& error) {
#if defined(_WIN32)
    (void)image, (void)folder;
    error = kNoMtools;
    return false;
#else
    if (!MtoolsInstalled()) {
        error = kNoMtools;
        return false;
    }
    char pattern[] = "/tmp/mendor-pack-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "一時フォルダを作れません。";
        return false;
    }
    folder = pattern;
    // MTOOLS_SKIP_CHECK: images made by other tools may have odd geometry fields.
    if (!Run("MTOOLS_SKIP_CHECK=1 mcopy -s -n -m -i " + Quoted(image) + " '::*' " +
             Quoted(folder + "/"))) {
        // An empty image has nothing to copy; anything else is not a floppy image.
        if (!Run("MTOOLS_SKIP_CHECK=1 mdir -i " + Quoted(image) + " ::")) {
            error = "フロッピーイメージとして読めません。";
            return false;
        }
    }
    return true;
#endif
}

bool MakeImage(const std::string& folder, const std::string& image, std::string& error) {
#if defined(_WIN32)
    (void)folder, (void)image;
    error = kNoMtools;
    return false;
#else
    if (!MtoolsInstalled()) {
        error = kNoMtools;
        return false;
    }
    std::error_code ec;
    fs::remove(image, ec);
    std::string files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        files += " " + Quoted(e.path().string());
    if (!Run("mformat -C -f 1440 -v MENDOR -i " + Quoted(image) + " ::") ||
        (!files.empty() && !Run("mcopy -s -m -i " + Quoted(image) + files + " ::/"))) {
        fs::remove(image, ec);
        error = image + ": イメージを作れません (ディスクに収まらないファイルがあります)。";
        return false;
    }
    return true;
#endif
}

}  // namespace pack
