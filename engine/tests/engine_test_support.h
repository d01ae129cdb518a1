#pragma once
// Stand-ins for the user and the archive library, and a product folder, for the engine's tests.
#include <deque>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "engine/archive_library.h"
#include "engine/file_operations.h"
#include "engine/update_journal.h"
#include "engine/payload_install.h"
#include "engine/user_prompt.h"
#include "tests/support/test_support.h"
#include "update/update_record.h"

namespace engine_testing {

struct AskedMessage {
    std::string text;
    std::string caption;
    unsigned buttons;
};

// Answers from a script (IDOK once the script is used up) and records every message. onAsk
// runs before the answer is given, as a user would act before clicking (put in a disk).
class ScriptedPrompt : public UserPrompt {
  public:
    int Ask(const char* text, const char* caption, unsigned buttons) override;
    std::vector<std::string> Texts() const;

    std::vector<AskedMessage> asked;
    std::deque<int> answers;
    std::function<void(const AskedMessage&)> onAsk;
};

// Records the commands it is given; fails the commands that contain failWhen (when set) with
// failMessage.
class RecordingArchive : public ArchiveLibrary {
  public:
    void Prepare() override { ++prepared; }
    int Run(const CString& commandLine, CString& message) override;
    // The listing given for an archive path (by its file name, e.g. "DATA1.lzh"); none: empty.
    bool ListFiles(const CString& archivePath, std::vector<ArchiveFileInfo>& files,
                   CString& message) override;
    // Damaged when failWhen is in the path.
    bool Test(const CString& archivePath) override;

    std::map<std::string, std::vector<std::string>> listings;
    std::vector<std::string> commands;
    int prepared = 0;
    std::string failWhen;
    std::string failMessage = "archive failed";
};

// The value of an INI key as the system reads it; "<none>" when missing.
std::string IniValue(const std::string& iniPath, const char* section, const char* key);

// The extraction command the engine is expected to give for an archive.
std::string Command(const std::string& archivePath, const std::string& destination);

// A product folder APP\ in a fresh temporary folder, with the scripted user and the recording
// library, for installing entries into it.
struct InstallBench {
    InstallBench();
    InstallResult InstallFrom(const CString& programDirectory, std::vector<InstallEntry>& entries,
                              int systemIndex);

    testing_support::TempDir root;
    std::string target = root / "APP\\";
    ScriptedPrompt prompt;
    RecordingArchive archive;
    FileOperations files;
    UpdateJournal journal{files, target.c_str()};
};

// An update folder UPD\ and a product folder APP\ (with a menu file) in a fresh temporary
// folder, and a record that updates APP\ with no keyword found in any title.
struct RunBench {
    RunBench();

    testing_support::TempDir root;
    std::string updateFolder = root / "UPD\\";
    std::string target = root / "APP\\";
    UpdateRecord record;
    ScriptedPrompt prompt;
};

using testing_support::Snapshot;
using testing_support::TreeSnapshot;

InstallEntry Entry(int disk, int kind, const char* file, const char* subfolder = "");

}  // namespace engine_testing
