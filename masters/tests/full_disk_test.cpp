// A full disk while the work file is written: the master file stays byte for byte as it was,
// the work file is removed and the conversion returns 0. The disk is a real small volume, a
// tmpfs of fixed size mounted on a folder and mapped as a Wine drive; mounting needs root.
#include <gtest/gtest.h>

#include <string>

#include "masters/material_conversions.h"
#include "masters/tests/master_tree.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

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

// A tmpfs of `kilobytes` mounted on a folder for the object's lifetime.
class SmallVolume {
public:
    SmallVolume(const std::string& parent, const std::string& name, int kilobytes)
        : m_parent(parent) {
        MakeDirs(parent + name);
        m_unixFolder = UnixPath(parent + name);
        m_ok = !m_unixFolder.empty() &&
               RunUnixCommand("mount -t tmpfs -o size=" + std::to_string(kilobytes) +
                                  "k mendor-test '" + m_unixFolder + "' 2>/dev/null",
                              m_parent);
    }
    ~SmallVolume() {
        if (m_ok) RunUnixCommand("umount '" + m_unixFolder + "'", m_parent);
    }
    bool ok() const { return m_ok; }

private:
    std::string m_parent;
    std::string m_unixFolder;
    bool m_ok = false;
};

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

// Records with LF line ends, so the work file needs more room than the master file.
std::string MasterBytes(size_t size) {
    std::string bytes;
    std::string record = "400400000107" + std::string(174, 'x');
    while (bytes.size() < size) bytes += record + "\n";
    return bytes;
}

TEST(FullDisk, MasterFileStaysAsItWasAndTheWorkFileIsRemoved) {
    struct Case {
        const char* what;
        size_t masterSize;  // below the 64 KB write buffer: the failure comes with the flush
        LONG freeBytes;
    } cases[] = {
        {"disk fills at the final flush", 40 * 1024, 16 * 1024},
        {"disk fills while streaming", 300 * 1024, 32 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        SmallVolume volume(dir.path(), "volume", 1024);
        if (!volume.ok()) GTEST_SKIP() << "mounting a small tmpfs volume needs root";
        ScopedDrive drive('M', dir / "volume", DRIVE_FIXED);
        ASSERT_TRUE(drive.ok());

        MasterTree tree(dir.path(), drive.root() + "master\\");
        const std::string master = MasterBytes(c.masterSize);
        const std::string other = "400400000107" + std::string(180, 'y') + "\r\n";
        ASSERT_TRUE(WriteFileBytes(tree.set1() + "zai001-3.mst", master));
        ASSERT_TRUE(WriteFileBytes(tree.set21() + "zai001-3.mst", other));
        ASSERT_TRUE(FillLeaving(drive.root() + "filler", c.freeBytes));

        EXPECT_EQ(ConvertMaterialSize(tree.settings().c_str()), 0);
        EXPECT_EQ(ReadFileBytes(tree.set1() + "zai001-3.mst"), master);
        EXPECT_EQ(ReadFileBytes(tree.set21() + "zai001-3.mst"), other);
        EXPECT_EQ(ListFolder(tree.set1()), std::vector<std::string>{"zai001-3.mst"});

        // With room again the same files convert: the failure was the full disk.
        ASSERT_TRUE(DeleteFileA((drive.root() + "filler").c_str()));
        EXPECT_EQ(ConvertMaterialSize(tree.settings().c_str()), 1);
        EXPECT_EQ(ReadFileBytes(tree.set1() + "zai001-3.mst").size(),
                  master.size() / 187 * (185 + 2));
    }
}

}  // namespace
