/*
 * Sets up a sample update in a temporary folder and lets a test run it, fail it or kill it at a
 * chosen file operation. The constructor copies the sample product into target and both sample
 * disks into one update folder. It points the settings file's DIR keys at target, loads the update
 * record from info.txt and sends it to target. Run hands that record to RunUpdate through the
 * given FileOperations. All and Product take snapshots whose embedded paths are rewritten so that
 * runs compare equal. UpdatedSample performs one successful update as it is built, and then serves
 * undo tests.
 */
#include "engine/tests/sample_update.h"

#include <gtest/gtest.h>

#include "engine/engine_messages.h"
#include "engine/product_lock.h"
#include "engine/undo_update.h"
#include "engine/update_run.h"
#include "update/load_update_record.h"

namespace engine_testing {

using namespace testing_support;

bool FaultyFiles::Allow(const char* operation, const CString&) {
    operations.push_back(operation);
    ++count;
    // count > failAt limits this to moves after the failing operation, and clearing failRestore
    // makes only one of them fail. With failAt 3, operations 1 and 2 pass, 3 fails, and the first
    // later "move" fails.
    if (failRestore && failAt && count > failAt && operations.back() == "move") {
        failRestore = false;
        return false;
    }
    // count is raised before this test and starts at 1, so failAt 0 never matches and nothing
    // fails.
    if (count != failAt) return true;
    if (crash) {
        // The killed process's handles close with it: its lock on the product goes.
        CloseAllProductLocks();
        // KillThisRun does not return, so the false below is reached only when crash is unset.
        KillThisRun();
    }
    return false;
}

SampleUpdate::SampleUpdate() {
    CopyTree(std::string(MENDOR_SAMPLES) + "product\\", target);
    CopyTree(std::string(MENDOR_SAMPLES) + "disk2\\", updateFolder);
    // disk1 is copied last into the same folder as disk2.
    CopyTree(std::string(MENDOR_SAMPLES) + "disk1\\", updateFolder);
    const std::string ini = target + "vemora1.ini";
    // These absolute paths put target into the settings file, which is why All rewrites target as
    // "<APP>".
    WritePrivateProfileStringA("DIR", "MASTER", (target + "MASTER\\").c_str(), ini.c_str());
    WritePrivateProfileStringA("DIR", "WAV", (target + "WAV\\").c_str(), ini.c_str());
    LoadUpdateRecord(record, (updateFolder + "info.txt").c_str());
    // Set after loading, so the run always goes to target whatever info.txt names.
    record.m_strDestFolder = target.c_str();
}

int SampleUpdate::Run(FileOperations& files) {
    LzhArchiveLibrary archive(nullptr, progress);
    return RunUpdate(record, updateFolder.c_str(), prompt, archive, files);
}

TreeSnapshot SampleUpdate::All() const {
    TreeSnapshot tree = Snapshot(target);
    tree.erase("Mendor.log");
    for (auto& entry : tree) {
        // The search starts again from the beginning each time, which works because "<APP>" never
        // contains target. For example, "C:\T\APP\WAV\" becomes "<APP>WAV\".
        for (size_t at; (at = entry.second.find(target)) != std::string::npos;)
            entry.second.replace(at, target.size(), "<APP>");
    }
    return tree;
}

TreeSnapshot SampleUpdate::Product() const {
    TreeSnapshot tree = All();
    for (auto it = tree.begin(); it != tree.end();)
        it = it->first.rfind("mendor-journal", 0) == 0 ? tree.erase(it) : std::next(it);
    return tree;
}

UpdatedSample::UpdatedSample() {
    // Taken before the run, with All, so it includes everything. after uses Product, so the
    // journal the run leaves is excluded.
    before = All();
    FileOperations files;
    EXPECT_EQ(Run(files), kRunClose);
    EXPECT_TRUE(Succeeded());
    after = Product();
}

int UpdatedSample::Undo(FileOperations& files) {
    // Asks through user, not prompt, so the update's messages and the undo's messages stay apart.
    return UndoUpdate(record.m_strDestFolder, record.m_strSettingsFile, user, files);
}

int UpdatedSample::Undo() {
    FileOperations files;
    return Undo(files);
}

bool UpdatedSample::CanUndo() const {
    return CanUndoLastUpdate(record.m_strDestFolder, record.m_strSettingsFile);
}

bool SampleUpdate::Succeeded() const {
    // False when nothing was asked; otherwise only the last message counts.
    return !prompt.asked.empty() && prompt.asked.back().text == kMsgSuccess;
}

}  // namespace engine_testing
