/*
 * Tests ApplyDigitizerSettings and InstallVoiceFiles against a real INI file in a temporary
 * product folder. A scripted prompt and a recording archive take the place of the user and the
 * extraction library. Product builds the folder and writes the INI from the given lines, and Apply
 * runs the settings step on "vemora1.ini". The checks read keys back through IniValue, so they see
 * the file as GetPrivateProfileString reads it, and they also check that no message was shown and
 * which extraction commands were given.
 */
#include "engine/digitizer_settings.h"

#include <gtest/gtest.h>

#include "engine/engine_messages.h"
#include "engine/tests/engine_test_support.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

// Members are initialized in declaration order, so root must come before target and ini, and files
// and target must come before journal, which is built from both.
struct Product {
    TempDir root;
    std::string target = root / "APP\\";
    std::string ini = target + "vemora1.ini";
    std::string voiceFolder = root / "WAV";
    ScriptedPrompt prompt;
    RecordingArchive archive;
    FileOperations files;
    UpdateJournal journal{files, target.c_str()};

    // The INI exists with these lines before any test step runs, so each test starts from a known
    // file.
    explicit Product(const std::vector<std::string>& lines) { WriteLines(ini, lines); }
    StepResult Apply(bool masterFile) {
        return ApplyDigitizerSettings(target.c_str(), "vemora1.ini", masterFile, prompt, archive,
                                      journal);
    }
};

TEST(ApplyDigitizerSettings, KeysWrittenAndMasterKeyOnlyWithTheMasterFiles) {
    // The same checks run once without and once with the master files; SCOPED_TRACE labels any
    // failure with the masterFile value of that round.
    for (bool masterFile : {false, true}) {
        SCOPED_TRACE(masterFile);
        Product product({"[SYSTEM]", "TITLE=製品 Pro", "ﾃﾞｼﾞﾀｲｻﾞMST=0", "OTHER=kept"});
        EXPECT_FALSE(product.Apply(masterFile).Failed());
        EXPECT_EQ(IniValue(product.ini, "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ"), "1");
        // ﾃﾞｼﾞﾀｲｻﾞMST starts at "0", so it reads "1" only when masterFile is true. An unrelated
        // key such as OTHER must survive the rewrite.
        EXPECT_EQ(IniValue(product.ini, "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞMST"), masterFile ? "1" : "0");
        EXPECT_EQ(IniValue(product.ini, "SYSTEM", "OTHER"), "kept");
        EXPECT_TRUE(product.prompt.asked.empty());
    }
}

// Each case is applied twice and gives the same title both times, so the add-on is named only
// once. A title that already contains ﾋﾟｸﾄﾗﾝ is left as it is, and a title over 200 characters
// gets the full suffix.
TEST(ApplyDigitizerSettings, TitleNamesTheAddOnOnceAcrossUpdates) {
    const std::string longTitle = std::string(200, 'T') + "製品";
    const std::pair<std::string, std::string> cases[] = {
        {"製品 Pro", "製品 Pro with ﾋﾟｸﾄﾗﾝ"},
        {"ﾋﾟｸﾄﾗﾝ付き製品", "ﾋﾟｸﾄﾗﾝ付き製品"},
        {longTitle, longTitle + " with ﾋﾟｸﾄﾗﾝ"},  // kept whole, not cut to fit a buffer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.substr(0, 30));
        Product product({"[SYSTEM]", "TITLE=" + c.first});
        product.Apply(false);
        EXPECT_EQ(IniValue(product.ini, "SYSTEM", "TITLE"), c.second);
        // The second Apply runs on the already updated file; any change here would mean the suffix
        // was appended again.
        product.Apply(false);
        EXPECT_EQ(IniValue(product.ini, "SYSTEM", "TITLE"), c.second);
    }
}

TEST(InstallVoiceFiles, ExtractsIntoTheVoiceFolderWhenItExists) {
    Product product({"[SYSTEM]", "TITLE=x"});
    // No WAV folder at all, an empty value, a folder that does not exist: nothing, silently.
    for (const std::string& wav : {std::string(), product.root / "NOWAV"}) {
        WriteLines(product.ini, {"[DIR]", "WAV=" + wav});
        InstallVoiceFiles(product.target.c_str(), "vemora1.ini", product.prompt, product.archive,
                          product.journal);
    }
    EXPECT_TRUE(product.archive.commands.empty());
    EXPECT_TRUE(product.prompt.asked.empty());

    MakeDirs(product.voiceFolder);
    WriteLines(product.ini, {"[DIR]", "WAV=" + product.voiceFolder});
    InstallVoiceFiles(product.target.c_str(), "vemora1.ini", product.prompt, product.archive,
                          product.journal);
    // With the folder present, exactly one extraction is given: the archive target + "音声\\wave"
    // into the voice folder.
    EXPECT_EQ(product.archive.commands, std::vector<std::string>{Command(
                                            product.target + "音声\\wave", product.voiceFolder)});
    EXPECT_TRUE(product.prompt.asked.empty());
}

// A failing step returns its message for the caller to show, after the settings were written.
TEST(InstallVoiceFiles, FailingExtractionIsReturned) {
    Product product({"[DIR]"});
    MakeDirs(product.voiceFolder);
    WriteLines(product.ini, {"[DIR]", "WAV=" + product.voiceFolder});
    // failWhen "wave" matches only the voice archive's command, so RecordingArchive::Run fails
    // that command alone with failMessage.
    product.archive.failWhen = "wave";
    product.archive.failMessage = "wave.lzh が見つかりません";
    const StepResult result = product.Apply(false);
    EXPECT_EQ(result.cause, RunOutcome::ArchiveDamaged);
    EXPECT_EQ(result.message, "wave.lzh が見つかりません");
    EXPECT_EQ(result.caption, std::string(kCaptionConfirm));
    EXPECT_TRUE(product.prompt.asked.empty());
    // The digitizer key already reads "1", so the settings were written before the extraction
    // failed.
    EXPECT_EQ(IniValue(product.ini, "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ"), "1");
}

TEST(ApplyDigitizerSettings, SettingsThatCannotBeWrittenAreReported) {
    Product product({"[SYSTEM]", "TITLE=x"});
    // A folder where the settings file should be: nothing can be written there.
    ASSERT_TRUE(MakeDirs(product.target + "locked.ini"));
    const StepResult result = ApplyDigitizerSettings(product.target.c_str(), "locked.ini", true,
                                                     product.prompt, product.archive,
                                                     product.journal);
    EXPECT_EQ(result.cause, RunOutcome::WriteFailed);
    // The message is kMsgUpdateFailed filled in with the full path. No prompt is shown and no
    // extraction is attempted after the write fails.
    EXPECT_EQ(result.message, product.target + "locked.iniの更新に失敗しました。");
    EXPECT_TRUE(product.prompt.asked.empty());
    EXPECT_TRUE(product.archive.commands.empty());
}

}  // namespace
