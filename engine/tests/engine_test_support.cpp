/*
 * Implements the test doubles and benches declared in engine_test_support.h. ScriptedPrompt keeps
 * every message in asked and answers from a queue. RecordingArchive keeps every command and fakes
 * failures and archive listings from its fields. IniValue and Command give the values the engine
 * is expected to produce, and the bench constructors create their folders before any test uses
 * them.
 */
#include "engine/tests/engine_test_support.h"

#include <windows.h>

#include "engine/win32_files.h"

namespace engine_testing {

// The message is stored before onAsk runs, so the callback can read it as asked.back(). The
// callback runs before an answer is taken, and an empty queue answers IDOK, so tests script only
// the answers that differ from OK.
int ScriptedPrompt::Ask(const char* text, const char* caption, unsigned buttons) {
    asked.push_back({text, caption, buttons});
    if (onAsk) onAsk(asked.back());
    if (answers.empty()) return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::string> ScriptedPrompt::Texts() const {
    std::vector<std::string> texts;
    for (const AskedMessage& m : asked) texts.push_back(m.text);
    return texts;
}

// Failed commands are recorded too. A command fails when failWhen appears anywhere in it, and the
// nonzero return 1 stands for the failure.
int RecordingArchive::Run(const CString& commandLine, CString& message) {
    commands.push_back(commandLine.str());
    if (!failWhen.empty() && commandLine.str().find(failWhen) != std::string::npos) {
        message = failMessage;
        return 1;
    }
    return 0;
}

// A listing applies when the archive path ends with its key; for example "A:\\DATA1.lzh" takes the
// files under "DATA1.lzh". Every matching key adds its files with size 0, and the call returns
// true with the message untouched.
bool RecordingArchive::ListFiles(const CString& archivePath, std::vector<ArchiveFileInfo>& files,
                                 CString&) {
    files.clear();
    const std::string path = archivePath.str();
    for (const auto& listing : listings) {
        const std::string& name = listing.first;
        if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0)
            for (const std::string& file : listing.second) files.push_back({file.c_str(), 0});
    }
    return true;
}

bool RecordingArchive::Test(const CString& archivePath) {
    // Uses the same substring rule as Run, so an archive that fails to extract is also reported as
    // damaged.
    return failWhen.empty() || archivePath.str().find(failWhen) == std::string::npos;
}

std::string IniValue(const std::string& iniPath, const char* section, const char* key) {
    std::string buffer(4096, '\0');
    DWORD n = GetPrivateProfileStringA(section, key, "<none>", &buffer[0],
                                       static_cast<DWORD>(buffer.size()), iniPath.c_str());
    buffer.resize(n);
    return buffer;
}

// The -mcw option carries this machine's Windows directory, so the expected command is built at
// run time and not written out in the tests.
std::string Command(const std::string& archivePath, const std::string& destination) {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    return "e -mcw" + std::string(windows) + " \"" + archivePath + "\" \"" + destination + "\"";
}

InstallBench::InstallBench() { testing_support::MakeDirs(target); }

// The removable flag comes from the program directory, which lets the floppy tests make the engine
// ask for disks.
InstallResult InstallBench::InstallFrom(const CString& programDirectory,
                                        std::vector<InstallEntry>& entries, int systemIndex) {
    InstallSource source;
    source.programDirectory = programDirectory;
    source.windowsDirectory = WindowsDirectory();
    source.removableDrive = IsOnRemovableDrive(programDirectory);
    return InstallEntries(entries, source, target.c_str(), systemIndex, prompt, archive, journal);
}

RunBench::RunBench() {
    testing_support::MakeDirs(updateFolder);
    testing_support::WriteLines(target + "ve1menu.ini", {"[MENU]"});
    record.m_strDestFolder = target.c_str();
    // Every keyword is "never", so no product title matches any of them unless a test sets one.
    for (CString& keyword : record.m_strSystemKeyword) keyword = "never";
}

InstallEntry Entry(int disk, int kind, const char* file, const char* subfolder) {
    InstallEntry entry;
    entry.nDisk = disk;
    entry.nKind = kind;
    entry.strFile = file;
    entry.strSubfolder = subfolder;
    return entry;
}

}  // namespace engine_testing
