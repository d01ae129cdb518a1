// The sample update asked to stop between files (キャンセル on the progress): at each point the
// run stops at once, puts the whole product back through its journal, says so after it is back,
// and installs nothing more. And a run killed part way, put back as soon as the folder is known.
#include <gtest/gtest.h>

#include "engine/engine_messages.h"
#include "engine/interrupted_run.h"
#include "engine/run_outcome.h"
#include "engine/tests/sample_update.h"
#include "engine/update_journal.h"
#include "engine/update_run.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

// What the run told its progress, and the file operations, in one order.
struct Events {
    std::vector<std::string> list;
};

// Asks the run to stop once `stopAt` events of kind "entry" or "step" were reported.
class StoppingProgress : public UpdateProgress {
  public:
    StoppingProgress(Events& events, int stopAt) : m_events(events), m_stopAt(stopAt) {}
    void Entry(int index, int, UpdateStep, const char*, int) override {
        m_events.list.push_back("entry " + std::to_string(index));
        ++m_begun;
    }
    void Bytes(const char* file, uint64_t, uint64_t) override {
        m_events.list.push_back(std::string("bytes ") + file);
    }
    void Step(UpdateStep) override {
        m_events.list.push_back("step");
        ++m_begun;
    }
    void Restoring(int steps) override {
        m_events.list.push_back("restoring");
        restoringSteps = steps;
    }
    bool StopRequested() override { return m_stopAt >= 0 && m_begun >= m_stopAt; }
    int restoringSteps = -1;

  private:
    Events& m_events;
    int m_stopAt;
    int m_begun = 0;
};

class RecordedFiles : public FileOperations {
  public:
    explicit RecordedFiles(Events& events) : m_events(events) {}

  protected:
    bool Allow(const char* operation, const CString& path) override {
        m_events.list.push_back(std::string("op ") + operation + " " + path.c_str());
        return true;
    }

  private:
    Events& m_events;
};

int RunWith(SampleUpdate& update, FileOperations& files, UpdateProgress& progress,
            RunOutcome& outcome) {
    LzhArchiveLibrary archive(nullptr, &progress);
    RunContext context;
    context.files = &files;
    context.progress = &progress;
    const int result = RunUpdate(update.record, update.updateFolder.c_str(), update.prompt,
                                 archive, context);
    outcome = context.outcome;
    return result;
}

// Stopped after this many entries and steps had begun (the sample has seven entries, then the
// digitizer settings and the master conversions).
TEST(RunStop, StopsBetweenFilesAndPutsTheWholeProductBack) {
    for (int stopAt : {1, 2, 4, 7, 8, 9}) {
        SCOPED_TRACE(stopAt);
        SampleUpdate update;
        const TreeSnapshot before = update.All();
        Events events;
        StoppingProgress progress(events, stopAt);
        RecordedFiles files(events);
        RunOutcome outcome = RunOutcome::Updated;
        EXPECT_EQ(RunWith(update, files, progress, outcome), kRunClose);
        EXPECT_EQ(outcome, RunOutcome::Cancelled);
        EXPECT_EQ(Differences(update.All(), before), "");
        EXPECT_FALSE(FileExists(update.target + "mendor-journal\\run"));
        ASSERT_FALSE(update.prompt.asked.empty());
        EXPECT_EQ(update.prompt.asked.back().text, kMsgCancelled);
        EXPECT_EQ(update.prompt.Texts(), std::vector<std::string>{kMsgCancelled});

        // Nothing began after the stop was asked; the restore was announced, with the steps
        // of the journal, before the message.
        int begun = 0;
        bool restoring = false;
        for (const std::string& event : events.list) {
            if (event.rfind("entry", 0) == 0 || event == "step") {
                EXPECT_FALSE(restoring) << event;
                ++begun;
            }
            if (event == "restoring") restoring = true;
            // Once putting back began, nothing more is extracted.
            if (restoring) EXPECT_NE(event.rfind("op extract", 0), 0u) << event;
        }
        EXPECT_EQ(begun, stopAt);
        EXPECT_TRUE(restoring);
        EXPECT_GT(progress.restoringSteps, 0);
        const std::string log = ReadFileBytes(update.target + "Mendor.log");
        EXPECT_NE(log.find("結果 取消"), std::string::npos);
    }
}

// Before any file of an archive is set aside, the progress names one of its files: setting
// aside many files takes its time, and the panel is not left without a name.
TEST(RunStop, ArchiveNamesAFileBeforeItsFilesAreSetAside) {
    SampleUpdate update;
    Events events;
    StoppingProgress progress(events, -1);
    RecordedFiles files(events);
    RunOutcome outcome = RunOutcome::Cancelled;
    EXPECT_EQ(RunWith(update, files, progress, outcome), kRunClose);
    EXPECT_EQ(outcome, RunOutcome::Updated);
    int archivesSeen = 0;
    bool inEntry = false, named = false;
    for (const std::string& event : events.list) {
        if (event.rfind("entry", 0) == 0 || event == "step") {
            inEntry = event != "step";
            named = false;
        } else if (event.rfind("bytes ", 0) == 0 && event.size() > 6) {
            named = true;
        } else if (inEntry && event.rfind("op move ", 0) == 0 &&
                   event.find("mendor-journal") == std::string::npos) {
            // A file of the product moved into the journal: a file being set aside.
            if (event.find(update.target + "VEMORA5.EXE") != std::string::npos ||
                event.find(update.target + "HELP\\") != std::string::npos) {
                EXPECT_TRUE(named) << event;
                ++archivesSeen;
            }
            inEntry = false;
        }
    }
    EXPECT_GE(archivesSeen, 1);
}

// A run killed part way: the folder knows it, and putting it back gives the product as before,
// with the message a run gives; a folder without such a run is left alone, asking nothing.
TEST(RunStop, InterruptedRunIsPutBackWhenTheFolderIsKnown) {
    SampleUpdate update;
    const TreeSnapshot before = update.All();
    const CString folder = update.target.c_str();
    const CString settings = update.record.m_strSettingsFile;
    EXPECT_FALSE(HasInterruptedRun(folder, settings));
    FileOperations plain;
    EXPECT_EQ(RecoverInterruptedProduct(folder, settings, update.prompt, plain), kRunBack);
    EXPECT_TRUE(update.prompt.asked.empty());

    FaultyFiles killed;
    killed.failAt = 40;
    killed.crash = true;
    EXPECT_TRUE(EndsKilled([&] { update.Run(killed); }));
    ASSERT_NE(Differences(update.All(), before), "");
    EXPECT_TRUE(HasInterruptedRun(folder, settings));

    update.prompt.asked.clear();
    Events events;
    StoppingProgress progress(events, -1);
    EXPECT_EQ(RecoverInterruptedProduct(folder, settings, update.prompt, plain, &progress),
              kRunBack);
    EXPECT_EQ(update.prompt.Texts(), std::vector<std::string>{kMsgRecovered});
    EXPECT_EQ(Differences(update.All(), before), "");
    EXPECT_FALSE(HasInterruptedRun(folder, settings));
    EXPECT_EQ(events.list, std::vector<std::string>{"restoring"});
    EXPECT_GT(progress.restoringSteps, 0);
}

}  // namespace
