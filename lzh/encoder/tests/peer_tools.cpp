/*
 * Runs other LZH extractors through the shell and collects what they extract. PeerTools asks the
 * shell whether each of three names is a command. ExtractWithPeer writes the archive into a new
 * temporary folder and runs the tool there, with its output saved to a log. It then reads back
 * every extracted file with ReadTree and Slurp and deletes the folder. Without POSIX calls, as on
 * Windows, no tool counts as installed and extraction returns false.
 */
#include "lzh/encoder/tests/peer_tools.h"

#include <cstdio>
#include <cstdlib>

#if !defined(_WIN32)
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lzh_testing {
namespace {

#if !defined(_WIN32)
// command -v exits with 0 only when the shell can resolve the name; its output is discarded.
bool Installed(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A file that cannot be opened gives the same empty string as an empty file.
std::string Slurp(const std::string& path) {
    std::string data;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
        std::fclose(f);
    }
    return data;
}

// Paths are joined by plain concatenation, so root must end in '/'. relative starts empty so that
// keys have no leading slash.
void ReadTree(const std::string& root, const std::string& relative,
              std::map<std::string, std::string>& files) {
    DIR* dir = opendir((root + relative).c_str());
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string rel = relative.empty() ? name : relative + "/" + name;
        struct stat st;
        if (stat((root + rel).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            ReadTree(root, rel, files);
        } else {
            files[rel] = Slurp(root + rel);
        }
    }
    closedir(dir);
}
#endif

}  // namespace

std::vector<PeerTool> PeerTools() {
    std::vector<PeerTool> tools;
    for (const char* name : {"bsdtar", "lhasa", "jlha"}) {
#if defined(_WIN32)
        tools.push_back({name, false});
#else
        tools.push_back({name, Installed(name)});
#endif
    }
    return tools;
}

bool ExtractWithPeer(const std::string& tool, const std::string& archiveBytes,
                     std::map<std::string, std::string>& files, std::string& log) {
#if defined(_WIN32)
    (void)tool, (void)archiveBytes, (void)files, (void)log;
    return false;
#else
    char pattern[] = "/tmp/lzh-peer-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    std::string work = pattern;
    std::string archive = work + "/archive.lzh";
    std::string out = work + "/out/";
    if (FILE* f = std::fopen(archive.c_str(), "wb")) {
        std::fwrite(archiveBytes.data(), 1, archiveBytes.size(), f);
        std::fclose(f);
    }
    mkdir(out.c_str(), 0755);
    std::string command;
    if (tool == "bsdtar") {
        // Names are code page 932, as in archives made on Windows.
        command = "bsdtar --options hdrcharset=CP932 -xf '" + archive + "' -C '" + out + "'";
    } else {
        // lhasa and jlha extract into the current folder.
        command = "cd '" + out + "' && " + tool + " xq '" + archive + "'";
    }
    std::string logFile = work + "/log";
    // Standard input comes from /dev/null, so a tool that asks a question reads end of input
    // instead of waiting.
    int status = std::system((command + " >'" + logFile + "' 2>&1 </dev/null").c_str());
    log = Slurp(logFile);
    // The tree is read even when the tool failed.
    ReadTree(out, "", files);
    std::system(("rm -rf '" + work + "'").c_str());
    return status == 0;
#endif
}

}  // namespace lzh_testing
