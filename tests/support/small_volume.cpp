#include "tests/support/small_volume.h"

#include "tests/support/test_support.h"

namespace testing_support {

// Runs a Unix shell command from the Windows side and waits for it; true when it exits with 0.
// Wine starts a Unix program as it is, but its process handle does not wait for it, so the
// command leaves its exit code in a file of `scratchFolder` and the wait is for that file.
bool RunUnixCommand(const std::string& command, const std::string& scratchFolder) {
    static int serial = 0;
    const std::string done = scratchFolder + "unix-command-" + std::to_string(++serial);
    const std::string unixDone = UnixPath(done);
    if (unixDone.empty()) return false;
    std::string line = "/bin/sh -c \"" + command + "; echo $? > '" + unixDone + ".tmp'; mv '" +
                       unixDone + ".tmp' '" + unixDone + "'\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    // Generous: a shared machine may be slow to start the shell.
    for (int waited = 0; !FileExists(done) && waited < 120000; waited += 20) Sleep(20);
    bool ok = ReadFileBytes(done) == "0\n";
    DeleteFileA(done.c_str());
    return ok;
}

SmallVolume::SmallVolume(const std::string& parent, const std::string& name, int kilobytes)
    : m_parent(parent) {
    MakeDirs(parent + name);
    m_unixFolder = UnixPath(parent + name);
    m_ok = !m_unixFolder.empty() &&
           RunUnixCommand("mount -t tmpfs -o size=" + std::to_string(kilobytes) +
                              "k mendor-test '" + m_unixFolder + "' 2>/dev/null",
                          m_parent);
}

SmallVolume::~SmallVolume() {
    if (m_ok) RunUnixCommand("umount '" + m_unixFolder + "'", m_parent);
}

// Fills the volume with one file, then gives back `freeBytes` of it.
bool FillLeaving(const std::string& path, LONG freeBytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const std::string block(4096, 'f');
    DWORD wrote = 0;
    LONG size = 0;
    while (WriteFile(h, block.data(), 4096, &wrote, nullptr) && wrote == 4096) size += 4096;
    bool ok = size > freeBytes &&
              SetFilePointer(h, size - freeBytes, nullptr, FILE_BEGIN) !=
                  INVALID_SET_FILE_POINTER &&
              SetEndOfFile(h);
    CloseHandle(h);
    return ok;
}

}  // namespace testing_support
