/*
 * Gives each test a scratch folder whose path ends in the platform separator, plus small file
 * helpers over the C runtime and POSIX calls: writing bytes, read-only flags, modification times
 * and a one-level snapshot of names to contents. On Windows the folder's lifetime is tied to a
 * shared TempDir object kept in m_windowsTempDir. Elsewhere mkdtemp creates the folder and the
 * destructor deletes it with rm -rf.
 */
#include "lzh/tests/temp_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "lzh/tests/archive_testing.h"

#ifdef _WIN32
#include "tests/support/test_support.h"
#else
#include <unistd.h>
#endif

namespace lzh_testing {

#ifdef _WIN32
const char kSeparator = '\\';

TempFolder::TempFolder() {
    auto dir = std::make_shared<testing_support::TempDir>();
    m_path = dir->path();
    // Holding the TempDir keeps the folder alive as long as this object, and the defaulted
    // destructor releases it.
    m_windowsTempDir = dir;
}
TempFolder::~TempFolder() = default;

bool MakeFolder(const std::string& path) { return mkdir(path.c_str()) == 0; }
#else
const char kSeparator = '/';

TempFolder::TempFolder() {
    char pattern[] = "/tmp/lzh-test-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array; the added
    // slash lets callers append file names directly.
    m_path = std::string(mkdtemp(pattern)) + "/";
}
TempFolder::~TempFolder() {
    std::string command = "rm -rf '" + m_path + "'";
    // A failed removal is only reported on standard error and does not change the test's outcome.
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "cannot remove %s\n", m_path.c_str());
}

bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }
#endif

bool WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even after a short write, and both must succeed for true.
    return std::fclose(f) == 0 && ok;
}

bool SetReadOnly(const std::string& path) { return chmod(path.c_str(), S_IREAD) == 0; }

bool IsReadOnly(const std::string& path) {
    struct stat st;
    // Read-only here means the write bit S_IWRITE is clear; a path that cannot be stat'ed counts
    // as not read-only.
    return stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWRITE);
}

long long ModificationTime(const std::string& path) {
    struct stat st;
    // -1 when the path cannot be stat'ed.
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_mtime) : -1;
}

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return files;
    while (struct dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        std::string path = folder + name;
        // The name is appended directly, so folder must end in a separator, as path() does; a
        // directory is recorded as the marker, anything else by its whole content.
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            files[name] = "<folder>";
        } else {
            files[name] = ReadAll(path, nullptr);
        }
    }
    closedir(dir);
    return files;
}

}  // namespace lzh_testing
