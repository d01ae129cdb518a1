#include "pack/tool_runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "pack/local_text.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace pack {
namespace {

const char kNoMtools[] =
    "フロッピーイメージには mtools (mformat, mcopy) が要ります。"
    "Debian では apt-get install mtools で入ります。";

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Commands run through the POSIX shell; the Windows build runs none.
bool Run(const std::string& command) {
#if defined(_WIN32)
    (void)command;
    return false;
#else
    return std::system(("(" + command + ") >/dev/null 2>&1 </dev/null").c_str()) == 0;
#endif
}

// The same, keeping the first line the command wrote to standard error.
bool RunKeepingError(const std::string& command, std::string& firstErrorLine) {
#if defined(_WIN32)
    (void)command;
    firstErrorLine.clear();
    return false;
#else
    char pattern[] = "/tmp/mendor-pack-error-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return Run(command);
    close(fd);
    const bool ok = std::system(("(" + command + ") >/dev/null 2>" + Quoted(pattern) +
                                 " </dev/null").c_str()) == 0;
    std::ifstream in(pattern);
    std::getline(in, firstErrorLine);
    std::remove(pattern);
    return ok;
#endif
}

bool MtoolsReady(std::string& error) {
    if (MtoolsInstalled()) return true;
    error = kNoMtools;
    return false;
}

std::string NewTemporaryFolder() {
#if defined(_WIN32)
    return std::string();
#else
    char pattern[] = "/tmp/mendor-pack-XXXXXX";
    return mkdtemp(pattern) ? std::string(pattern) : std::string();
#endif
}

}  // namespace

bool MtoolsInstalled() { return Run("command -v mformat && command -v mcopy"); }

bool CopyOutOfImage(const std::string& image, std::string& folder, std::string& error) {
    if (!MtoolsReady(error)) return false;
    folder = NewTemporaryFolder();
    if (folder.empty()) {
        error = "一時フォルダを作れません。";
        return false;
    }
    // MTOOLS_SKIP_CHECK: images made by other tools may have odd geometry fields. An empty
    // image has nothing to copy; anything else that mcopy refuses is not a floppy image.
    if (!Run("MTOOLS_SKIP_CHECK=1 mcopy -s -n -m -i " + Quoted(image) + " '::*' " +
             Quoted(folder + "/")) &&
        !Run("MTOOLS_SKIP_CHECK=1 mdir -i " + Quoted(image) + " ::")) {
        std::error_code ec;
        fs::remove_all(PathOf(folder), ec);
        error = "フロッピーイメージとして読めません。";
        return false;
    }
    return true;
}

bool MakeImage(const std::string& folder, const std::string& image, std::string& error) {
    if (!MtoolsReady(error)) return false;
    std::error_code ec;
    fs::remove(PathOf(image), ec);
    std::string files;
    for (const fs::directory_entry& e : fs::directory_iterator(PathOf(folder), ec))
        files += " " + Quoted(LocalOf(e.path()));
    if (!Run("mformat -C -f 1440 -v MENDOR -i " + Quoted(image) + " ::")) {
        fs::remove(PathOf(image), ec);
        error = Shown(image) + ": イメージを作れません (mformat が失敗しました)。";
        return false;
    }
    std::string mcopyError;
    if (!files.empty() && !RunKeepingError("mcopy -s -m -i " + Quoted(image) + files + " ::/",
                                           mcopyError)) {
        fs::remove(PathOf(image), ec);
        // mcopy says which limit: "Disk full", "No directory slots" (the root folder's entries).
        error = Shown(image) + ": イメージを作れません (mcopy: " + Shown(mcopyError) + ")。";
        return false;
    }
    return true;
}

}  // namespace pack
