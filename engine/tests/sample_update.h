#pragma once
// The sample update over the sample product in a temporary folder, run through file operations
// that can fail or end the process at a chosen operation.
#include <string>
#include <vector>

#include "engine/file_operations.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/simulated_kill.h"
#include "update/update_record.h"

namespace engine_testing {


// Counts the operations; the one numbered failAt fails, or ends the run there (KillThisRun) when crash is set. With
// failRestore, the first move after that failure (a saved copy going back) fails too.
class FaultyFiles : public FileOperations {
  public:
    int count = 0;
    int failAt = 0;
    bool crash = false;
    bool failRestore = false;
    std::vector<std::string> operations;

  protected:
    bool Allow(const char* operation, const CString&) override;
};

// The sample product in APP\ and both sample disks' files in UPD\ (one folder, no prompts).
struct SampleUpdate {
    SampleUpdate();
    int Run(FileOperations& files);
    // The whole product folder but Mendor's log, its own path (which the settings name)
    // written as "<APP>".
    TreeSnapshot All() const;
    // The product without the journal folder.
    TreeSnapshot Product() const;
    bool Succeeded() const;

    testing_support::TempDir root;
    std::string target = root / "APP\\";
    std::string updateFolder = root / "UPD\\";
    UpdateRecord record;
    ScriptedPrompt prompt;
    UpdateProgress* progress = nullptr;  // given to the archive library when set
};

// The sample product, updated once: what it was before (All) and what the update made of it
// (Product), and a scripted user for the undo.
struct UpdatedSample : SampleUpdate {
    UpdatedSample();
    int Undo(FileOperations& files);
    int Undo();
    bool CanUndo() const;
    std::string last() const { return target + "mendor-journal\\last\\"; }

    TreeSnapshot before, after;
    ScriptedPrompt user;
};

}  // namespace engine_testing
