// The sample update failing in a step after its files were installed (settings keys, voice
// files, either master conversion, the rename of a converted master, a disk filling late, a
// master held open): the step's message is shown, the whole product is put back byte for byte
// and the run ends as a failure with the step's cause.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/engine_messages.h"
#include "engine/tests/sample_update.h"
#include "engine/update_run.h"
#include "tests/support/small_volume.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

// Lets every operation through but one: at the given occurrence of an operation whose path
// (or command) contains a text, runs the action, whose answer lets the operation go on or
// makes it fail.
class OneFault : public FileOperations {
  public:
    std::string operation;
    std::string pathPart;
    int occurrence = 1;
    std::function<bool()> action;
    int alsoFailing = 0;  // operations after a failed one that fail too

  protected:
    bool Allow(const char* op, const CString& path) override {
        if (m_failing > 0) {
            --m_failing;
            return false;
        }
        if (operation != op || path.str().find(pathPart) == std::string::npos) return true;
        if (++m_seen != occurrence || action()) return true;
        m_failing = alsoFailing;
        return false;
    }

  private:
    int m_seen = 0;
    int m_failing = 0;
};

// Flips the last data byte of an archive: its member no longer matches its CRC.
bool DamageLastMember(const std::string& archive) {
    std::string bytes = ReadFileBytes(archive);
    if (bytes.size() < 2) return false;
    bytes[bytes.size() - 2] ^= 0x5a;
    return WriteFileBytes(archive, bytes);
}

enum class Where { Product, SmallVolume };

// The sample update, the filler that fills a small volume, and the handle of the "other
// program" that holds a file open.
struct Bench {
    SampleUpdate update;
    std::string filler = update.root / "VOL\\filler";
    HANDLE holder = INVALID_HANDLE_VALUE;
    ~Bench() {
        if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
    }
};

struct Case {
    const char* what;
    Where where;
    const char* operation;
    const char* pathPart;
    int occurrence;
    std::function<bool(Bench&)> action;  // at that operation; false makes it fail
    int alsoFailing;                     // operations after it that fail too
    RunOutcome outcome;
    std::string message;  // the step's message; empty: the archive library's own
};

bool Fail(Bench&) { return false; }
bool FillTheVolume(Bench& bench) { return FillLeaving(bench.filler, 0); }

// Puts the product on a small volume of its own.
bool MoveToSmallVolume(Bench& bench, std::unique_ptr<SmallVolume>& volume) {
    SampleUpdate& update = bench.update;
    volume.reset(new SmallVolume(update.root.path(), "VOL", 512));
    if (!volume->ok()) return false;
    const std::string product = update.root / "VOL\\APP\\";
    if (!CopyTree(update.target, product)) return false;
    update.target = product;
    update.record.m_strDestFolder = product.c_str();
    const std::string ini = product + "vemora1.ini";
    WritePrivateProfileStringA("DIR", "MASTER", (product + "MASTER\\").c_str(), ini.c_str());
    WritePrivateProfileStringA("DIR", "WAV", (product + "WAV\\").c_str(), ini.c_str());
    return true;
}

TEST(AfterInstallation, FailingStepPutsTheWholeProductBackAndEndsAsAFailure) {
    const std::string settingsFailed = "<APP>vemora1.iniの更新に失敗しました。";
    const Case cases[] = {
        {"voice archive with a CRC error", Where::Product, "extract", "wave", 1,
         [](Bench& b) { return DamageLastMember(b.update.target + "音声\\wave.lzh"); }, 0,
         RunOutcome::ArchiveDamaged, ""},
        {"digitizer key not written", Where::Product, "profile", "vemora1.ini", 1, Fail, 0,
         RunOutcome::WriteFailed, settingsFailed},
        {"title not written", Where::Product, "profile", "vemora1.ini", 3, Fail, 0,
         RunOutcome::WriteFailed, settingsFailed},
        // Neither moved nor copied into the journal.
        {"old voice file not set aside", Where::Product, "move", "VOICE01.WAV", 1, Fail, 1,
         RunOutcome::WriteFailed, "<APP>音声\\wave.lzhの更新に失敗しました。"},
        {"size conversion's first rename", Where::Product, "move", "temp.mst", 1, Fail, 0,
         RunOutcome::WriteFailed, kMsgSizeConversionFailed},
        {"type conversion's first rename", Where::Product, "move", "temp.mst", 4, Fail, 0,
         RunOutcome::WriteFailed, kMsgTypeConversionFailed},
        {"last rename of temp.mst over its master", Where::Product, "move", "temp.mst", 6, Fail, 0,
         RunOutcome::WriteFailed, kMsgTypeConversionFailed},
        {"master opened by another program after installation", Where::Product, "extract",
         "wave", 1,
         [](Bench& b) {
             b.holder = CreateFileA((b.update.target + "MASTER\\21\\zai001-3.mst").c_str(),
                                    GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
             b.update.prompt.answers = {IDCANCEL};
             return b.holder != INVALID_HANDLE_VALUE;
         },
         0,
         RunOutcome::FileInUse, kMsgCancelled},
        {"disk filled before the voice files are written", Where::SmallVolume, "extract", "wave",
         1, FillTheVolume, 0, RunOutcome::NoSpace, ""},
        {"disk filled while the masters are converted", Where::SmallVolume, "move", "temp.mst", 1,
         FillTheVolume, 0, RunOutcome::NoSpace, kMsgSizeConversionFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench bench;
        SampleUpdate& update = bench.update;
        std::unique_ptr<SmallVolume> volume;
        if (c.where == Where::SmallVolume && !MoveToSmallVolume(bench, volume)) {
            ADD_FAILURE() << "mounting a small tmpfs volume needs root";
            continue;
        }
        // An old voice file the voice archive replaces: set aside, it must come back.
        ASSERT_TRUE(WriteFileBytes(update.target + "WAV\\VOICE01.WAV", "old voice"));
        const TreeSnapshot before = update.All();
        OneFault files;
        files.operation = c.operation;
        files.pathPart = c.pathPart;
        files.occurrence = c.occurrence;
        files.action = [&] { return c.action(bench); };
        files.alsoFailing = c.alsoFailing;
        RunContext context;
        context.files = &files;
        LzhArchiveLibrary archive(nullptr);
        EXPECT_EQ(RunUpdate(update.record, update.updateFolder.c_str(), update.prompt, archive,
                            context),
                  kRunClose);
        if (c.where == Where::SmallVolume) DeleteFileA(bench.filler.c_str());
        if (bench.holder != INVALID_HANDLE_VALUE) CloseHandle(bench.holder);
        bench.holder = INVALID_HANDLE_VALUE;
        EXPECT_EQ(context.outcome, c.outcome);
        ASSERT_FALSE(update.prompt.asked.empty());
        std::string shown = update.prompt.asked.back().text;
        for (size_t at; (at = shown.find(update.target)) != std::string::npos;)
            shown.replace(at, update.target.size(), "<APP>");
        if (c.message.empty()) {
            EXPECT_NE(shown, kMsgSuccess);
            EXPECT_FALSE(shown.empty());
        } else {
            EXPECT_EQ(shown, c.message);
        }
        EXPECT_EQ(Differences(update.All(), before), "");
        // The log of a full volume lost the lines written while it was full.
        if (c.where == Where::SmallVolume) continue;
        const std::string log = ReadFileBytes(update.target + "Mendor.log");
        EXPECT_NE(log.find(std::string("結果 ") + RunOutcomeName(c.outcome)), std::string::npos);
    }
}

}  // namespace
