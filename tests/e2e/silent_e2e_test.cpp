// Mendor.exe /silent from start to end, as a deployment tool runs it: the sample set copied to
// one folder (disk 1 in upd\, disk 2 in upd\DISK2\), the sample product in a folder of its
// own. The run must show nothing; its exit code and its log say how it ended.
#include <gtest/gtest.h>

#include <functional>

#include "lzh/tests/test_encoder.h"
#include "tests/e2e/manifest_sets.h"
#include "tests/e2e/sample_product.h"
#include "tests/e2e/wizard_driver.h"
#include "tests/support/small_volume.h"
#include "tests/support/test_support.h"

using namespace testing_support;
using namespace wizard_driver;
using namespace sample_product;

namespace {

constexpr DWORD kRunTimeoutMs = 180000;

std::string TempLog() {
    char path[MAX_PATH + 1] = {};
    GetTempPathA(sizeof path, path);
    return std::string(path) + "Mendor.log";
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The update set's voice archive made anew: it holds a voice archive wave.lzh whose member's
// data does not match its CRC. The set's archive itself is sound.
void DamageVoiceFiles(const std::string& voiceArchive) {
    lzh_testing::TestMember voice;
    voice.level = 1;
    voice.name = "VOICE01.WAV";
    voice.original = "RIFF voice data";
    voice.packed = "RIFF voice dat!";
    const std::string wave = lzh_testing::MakeArchive({lzh_testing::MakeMember(voice)});
    ASSERT_TRUE(WriteFileBytes(
        voiceArchive,
        lzh_testing::MakeArchive({lzh_testing::MakeEncodedMember("-lh0-", 1, "wave.lzh", wave)})));
}

// info.txt cut after its first lines.
void CutDescription(const std::string& path, int lines) {
    const std::string text = ReadFileBytes(path);
    size_t end = 0;
    for (int i = 0; i < lines; ++i) end = text.find('\n', end) + 1;
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(WriteFileBytes(path, text.substr(0, end)));
}

// info.txt with a line inserted as its first install entry (line 42).
void InsertFirstEntry(const std::string& path, const std::string& line) {
    const std::string text = ReadFileBytes(path);
    size_t end = 0;
    for (int i = 0; i < 41; ++i) end = text.find('\n', end) + 1;
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(WriteFileBytes(path, text.substr(0, end) + line + "\r\n" + text.substr(end)));
}

struct SilentEndToEnd : ::testing::Test {
    TempDir temp;
    std::string source = temp / "upd\\";
    std::string product = temp / "Vemora5\\";
    std::string log = temp / "run.log";
    MendorProcess mendor;

    void SetUp() override {
        RemoveUninstall();
        PlaceSetAndProduct();
    }

    // The update set in source and the product as installed, both made afresh.
    void PlaceSetAndProduct() {
        RemoveTree(product);
        ASSERT_TRUE(Install(product));
        RemoveTree(source);
        ASSERT_TRUE(CopyTree(Samples() + "disk1\\", source));
        ASSERT_TRUE(CopyTree(Samples() + "disk2\\", source + "DISK2\\"));
        ASSERT_TRUE(
            CopyFileA(WindowsPath(MENDOR_EXE).c_str(), (source + "Mendor.exe").c_str(), FALSE));
    }

    void TearDown() override {
        mendor.Terminate();
        RemoveUninstall();
    }

    // Runs the program with the arguments to its end; its exit code. No window may show.
    DWORD Run(const std::string& arguments, const std::string& program = "") {
        std::string error;
        EXPECT_TRUE(
            mendor.Start(program.empty() ? source + "Mendor.exe" : program, &error, arguments))
            << error;
        DWORD code = 0;
        for (DWORD waited = 0; !mendor.WaitForExit(100, &code); waited += 100) {
            Shown shown;
            if (mendor.WaitForScreen(shown, 0) || mendor.MainFrame()) {
                ADD_FAILURE() << "a window showed: " << shown.caption << " " << shown.text;
                return 999;
            }
            if (waited > kRunTimeoutMs) {
                ADD_FAILURE() << "Mendor.exe still runs";
                return 999;
            }
        }
        return code;
    }
};

TEST_F(SilentEndToEnd, UpdatesTheProductFromOneFolder) {
    EXPECT_EQ(Run("/silent /dir=" + product), 0u);
    ExpectUpdated(product);
    // The log of the product folder holds what the wizard would have shown, and the outcome.
    const std::string text = ReadFileBytes(product + "Mendor.log");
    EXPECT_TRUE(Contains(text, "メッセージ [確認] 2 枚目のｱｯﾌﾟﾃﾞｲﾄFDをｾｯﾄしてください。")) << text;
    EXPECT_TRUE(Contains(text, "ﾃﾞｨｽｸ2 は " + source + "DISK2\\")) << text;
    EXPECT_TRUE(Contains(text, "メッセージ [確認] システムは正常に更新されました。")) << text;
    EXPECT_TRUE(Contains(text, "無人更新 終了ｺｰﾄﾞ 0")) << text;
    EXPECT_FALSE(FileExists(product + "Mendor.lock"));
}

// The same update run twice (a start-up script that lost its marker): the second run changes
// nothing, says why in the log and ends with 0.
TEST_F(SilentEndToEnd, SameUpdateTwiceChangesNothingTheSecondTime) {
    EXPECT_EQ(Run("/silent /dir=" + product), 0u);
    ExpectUpdated(product);
    const std::string journal = ReadFileBytes(product + "mendor-journal\\last\\journal.txt");
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(Run("/silent /dir=" + product + " /log=" + log), 0u);
    ExpectUpdated(product);
    EXPECT_EQ(ReadFileBytes(product + "mendor-journal\\last\\journal.txt"), journal);
    const std::string text = ReadFileBytes(log);
    EXPECT_TRUE(Contains(text, "このｱｯﾌﾟﾃﾞｲﾄは既に適用されています。")) << text;
    EXPECT_TRUE(Contains(text, "結果 適用済み")) << text;
    EXPECT_TRUE(Contains(text, "無人更新 終了ｺｰﾄﾞ 0")) << text;
    EXPECT_FALSE(Contains(text, "ﾃﾞｨｽｸ1 ")) << text;
}

// The folder the uninstall entry proposes, the set named by /source (no trailing backslash)
// while the program lies elsewhere, a disk folder in lower case, options in any case and order.
TEST_F(SilentEndToEnd, ProposedFolderAndAnotherSource) {
    ASSERT_TRUE(RegisterUninstall("C:\\WINDOWS\\UNINST.EXE -f" + product + "DEL.LOG"));
    ASSERT_TRUE(MoveFileA((source + "DISK2").c_str(), (source + "disk2").c_str()));
    const std::string program = temp / "bin\\Mendor.exe";
    MakeDirs(temp / "bin");
    ASSERT_TRUE(CopyFileA((source + "Mendor.exe").c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(DeleteFileA((source + "Mendor.exe").c_str()));
    const std::string folder = source.substr(0, source.size() - 1);
    EXPECT_EQ(Run("/LOG=\"" + log + "\" /Source=\"" + folder + "\" /S", program), 0u);
    ExpectUpdated(product);
    EXPECT_TRUE(Contains(ReadFileBytes(log), "無人更新 終了ｺｰﾄﾞ 0"));
}

// Each way a run can fail: its exit code, a line of the log, and the product as it was.
struct FailureCase {
    const char* name;
    std::function<void(SilentEndToEnd&)> arrange;
    std::string arguments;  // after "/silent /log=<log>"
    DWORD code;
    const char* logLine;
};

TEST_F(SilentEndToEnd, FailuresEndWithTheirCodeAndLogLine) {
    HANDLE held = INVALID_HANDLE_VALUE;
    auto hold = [&held](const std::string& path) {
        held = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0,
                           nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
    };
    const FailureCase cases[] = {
        {"bad option", nullptr, "/dir=PRODUCT /quiet", 1, "不明なｵﾌﾟｼｮﾝ \"/quiet\""},
        {"missing value", nullptr, "/dir", 1, "ｵﾌﾟｼｮﾝ \"/dir\" に値がありません"},
        {"no info.txt at the source", nullptr, "/dir=PRODUCT /source=PRODUCT", 6,
         "info.txtが開けません"},
        {"wrong folder", nullptr, "/dir=PRODUCTMASTER", 3,
         "ｲﾝｽﾄｰﾙ先ﾌｫﾙﾀﾞが正しくないと思われます。"},
        {"version refused",
         [](SilentEndToEnd& t) { DeleteFileA((t.product + "ve1menu.ini").c_str()); },
         "/dir=PRODUCT", 4, "このバージョンへの更新はできません。"},
        {"unknown edition",
         [](SilentEndToEnd& t) {
             const std::string ini = t.product + "vemora1.ini";
             WritePrivateProfileStringA("SYSTEM", "TITLE", "ベモラ5 Std", ini.c_str());
             WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.c_str());
         },
         "/dir=PRODUCT", 5, "ｼｽﾃﾑ名称が取得できませんでした。"},
        {"missing disk 2", [](SilentEndToEnd& t) { RemoveTree(t.source + "DISK2"); },
         "/dir=PRODUCT", 6, "ﾃﾞｨｽｸ2 の DATA.lzh が "},
        {"damaged archive",
         [](SilentEndToEnd& t) {
             const std::string path = t.source + "DISK2\\VOICE.lzh";
             WriteFileBytes(path, ReadFileBytes(path).substr(0, 100));
         },
         "/dir=PRODUCT", 7, "結果 書庫の破損"},
        {"file in use", [&hold](SilentEndToEnd& t) { hold(t.product + "VEMORA5.EXE"); },
         "/dir=PRODUCT", 20, "は他のﾌﾟﾛｸﾞﾗﾑが使用中のため更新できません。"},
        // A step after installation fails: the whole product is put back.
        {"voice archive with a CRC error",
         [](SilentEndToEnd& t) { DamageVoiceFiles(t.source + "DISK2\\VOICE.lzh"); },
         "/dir=PRODUCT", 7, "結果 書庫の破損"},
        {"master file in use", [&hold](SilentEndToEnd& t) {
             hold(t.product + "MASTER\\21\\zai001-3.mst");
         },
         "/dir=PRODUCT", 20, "zai001-3.mstは他のﾌﾟﾛｸﾞﾗﾑが使用中のため更新できません。"},
        {"settings file in use", [&hold](SilentEndToEnd& t) { hold(t.product + "vemora1.ini"); },
         "/dir=PRODUCT", 20, "vemora1.iniは他のﾌﾟﾛｸﾞﾗﾑが使用中のため更新できません。"},
        {"info.txt cut to 30 lines",
         [](SilentEndToEnd& t) { CutDescription(t.source + "info.txt", 30); }, "/dir=PRODUCT", 2,
         "info.txtを最後まで読み込めませんでした。"},
        // Entries that would write outside the product folder or over Mendor's own files.
        {"subfolder out of the product folder",
         [](SilentEndToEnd& t) { InsertFirstEntry(t.source + "info.txt", "1,0,README.TXT,..\\OUTSIDE\\"); },
         "/dir=PRODUCT", 2, "info.txtの42行目の"},
        {"entry into the journal",
         [](SilentEndToEnd& t) {
             InsertFirstEntry(t.source + "info.txt", "1,0,README.TXT,mendor-journal\\run\\");
         },
         "/dir=PRODUCT", 2, "info.txtの42行目の"},
        {"archive member onto the product's log",
         [](SilentEndToEnd& t) {
             lzh_testing::TestMember member;
             member.name = "MENDOR.LOG";
             member.original = member.packed = "not the log";
             WriteFileBytes(t.source + "LOGGED.lzh",
                            lzh_testing::MakeArchive({lzh_testing::MakeMember(member)}));
             InsertFirstEntry(t.source + "info.txt", "1,1,LOGGED,");
         },
         "/dir=PRODUCT", 2, "info.txtの42行目の"},
        {"another run holds the folder",
         [&hold](SilentEndToEnd& t) { hold(t.product + "Mendor.lock"); }, "/dir=PRODUCT", 22,
         "別の更新が "},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceSetAndProduct();
        if (HasFatalFailure()) return;
        DeleteFileA(log.c_str());
        if (c.arrange) c.arrange(*this);
        std::string arguments = c.arguments;
        for (size_t at; (at = arguments.find("PRODUCT")) != std::string::npos;)
            arguments.replace(at, 7, product);
        EXPECT_EQ(Run("/silent /log=" + log + " " + arguments), c.code);
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        held = INVALID_HANDLE_VALUE;
        const std::string text = ReadFileBytes(log);
        EXPECT_TRUE(Contains(text, c.logLine)) << text;
        EXPECT_TRUE(Contains(text, "無人更新 終了ｺｰﾄﾞ " + std::to_string(c.code))) << text;
        EXPECT_EQ(ReadFileBytes(product + "VEMORA5.EXE"), SampleFile("product\\VEMORA5.EXE"));
        EXPECT_FALSE(FileExists(product + "README.TXT"));
        EXPECT_FALSE(FileExists(product + "DATA"));
        EXPECT_EQ(IniValue(product + "vemora1.ini", "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ"), "(none)");
        EXPECT_EQ(ReadFileBytes(product + "MASTER\\1\\zai001-3.mst"),
                  SampleFile("product\\MASTER\\1\\zai001-3.mst"));
        EXPECT_EQ(ListFolder(product + "WAV"), std::vector<std::string>{"VOICE00.WAV"});
        EXPECT_FALSE(FileExists(product + "mendor-journal\\run"));
        EXPECT_FALSE(FileExists(temp / "OUTSIDE"));
        EXPECT_FALSE(Contains(ReadFileBytes(product + "Mendor.log"), "not the log"));
    }
}

// Without /log the lines go to the product folder's log; a run that found no product writes
// them to the temporary folder's Mendor.log.
TEST_F(SilentEndToEnd, WithoutALogFileAWrongFolderLogsInTheTemporaryFolder) {
    DeleteFileA(TempLog().c_str());
    EXPECT_EQ(Run("/silent /dir=" + temp / "Elsewhere"), 3u);
    const std::string text = ReadFileBytes(TempLog());
    EXPECT_TRUE(Contains(text, "ｲﾝｽﾄｰﾙ先ﾌｫﾙﾀﾞが正しくないと思われます。")) << text;
    EXPECT_TRUE(Contains(text, "無人更新 終了ｺｰﾄﾞ 3")) << text;
    DeleteFileA(TempLog().c_str());
}

// Sets that carry a manifest (MENDOR.SET on both disks, as mendor-pack build writes it): the
// good one updates the product and logs its set id; each broken copy of it ends with its code
// and log line, the product as it was.
struct BrokenSet {
    const char* name;
    std::function<void(SilentEndToEnd&)> arrange;  // after the manifest is written
    DWORD code;
    const char* logLine;  // part of a line of the log (source: the set's folder)
};

TEST_F(SilentEndToEnd, SetsWithAManifest) {
    std::string id = manifest_sets::WriteSetManifest({source, source + "DISK2\\"});
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(Run("/silent /dir=" + product + " /log=" + log), 0u);
    ExpectUpdated(product);
    std::string text = ReadFileBytes(log);
    EXPECT_TRUE(Contains(text, "更新ｾｯﾄ " + id + " (2 枚、MENDOR.SETで検証)")) << text;
    EXPECT_TRUE(Contains(text, "ﾃﾞｨｽｸ1 検証済み (4 ﾌｧｲﾙ)")) << text;
    EXPECT_TRUE(Contains(text, "ﾃﾞｨｽｸ2 更新ｾｯﾄ " + id)) << text;
    EXPECT_TRUE(Contains(text, "ﾃﾞｨｽｸ2 検証済み (3 ﾌｧｲﾙ)")) << text;
    // The product remembers the set by its id too.
    EXPECT_TRUE(Contains(ReadFileBytes(product + "mendor-journal\\applied.txt"), "set " + id));

    // Another build of the same layout: the same names, another master file and set id.
    const std::string other = temp / "other\\";
    ASSERT_TRUE(CopyTree(Samples() + "disk1\\", other + "disk1\\"));
    ASSERT_TRUE(CopyTree(Samples() + "disk2\\", other + "disk2\\"));
    ASSERT_TRUE(WriteFileBytes(other + "disk2\\MASTER21.DAT", "MASTER21 of another build\r\n"));
    ASSERT_FALSE(manifest_sets::WriteSetManifest({other + "disk1\\", other + "disk2\\"}).empty());

    const BrokenSet cases[] = {
        {"a byte of info.txt",
         [](SilentEndToEnd& t) { ASSERT_TRUE(manifest_sets::FlipByte(t.source + "info.txt", 2)); },
         10, "info.txtが壊れているか、このｱｯﾌﾟﾃﾞｲﾄのﾌｧｲﾙではありません。"},
        {"a byte of a picture",
         [](SilentEndToEnd& t) { ASSERT_TRUE(manifest_sets::FlipByte(t.source + "view.bmp", 100)); },
         10, "view.bmpが壊れているか"},
        {"a byte of an archive on disk 1",
         [](SilentEndToEnd& t) { ASSERT_TRUE(manifest_sets::FlipByte(t.source + "PROG.lzh", 40)); },
         10, "PROG.lzhが壊れているか"},
        {"a byte of a plain file on disk 2",
         [](SilentEndToEnd& t) {
             ASSERT_TRUE(manifest_sets::FlipByte(t.source + "DISK2\\MASTER21.DAT", 3));
         },
         10, "DISK2\\MASTER21.DATが壊れているか"},
        {"a file missing from disk 2",
         [](SilentEndToEnd& t) { ASSERT_TRUE(DeleteFileA((t.source + "DISK2\\VOICE.lzh").c_str())); },
         10, "VOICE.lzh 期待 "},
        {"disk 2 of another build",
         [&other](SilentEndToEnd& t) {
             RemoveTree(t.source + "DISK2");
             ASSERT_TRUE(CopyTree(other + "disk2\\", t.source + "DISK2\\"));
         },
         11, "ｾｯﾄされたﾃﾞｨｽｸは別のｱｯﾌﾟﾃﾞｲﾄのものです。"},
        {"a manifest of an unknown version",
         [](SilentEndToEnd& t) {
             ASSERT_FALSE(
                 manifest_sets::WriteSetManifest({t.source, t.source + "DISK2\\"}, 2).empty());
         },
         10, "MENDOR.SETを読めません 1行目"},
        {"disk 2 without a manifest",
         [](SilentEndToEnd& t) { ASSERT_TRUE(DeleteFileA((t.source + "DISK2\\MENDOR.SET").c_str())); },
         11, "ｾｯﾄされたﾃﾞｨｽｸにはMENDOR.SETがありません。"},
    };
    for (const BrokenSet& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(PlaceSetAndProduct());
        id = manifest_sets::WriteSetManifest({source, source + "DISK2\\"});
        ASSERT_FALSE(id.empty());
        DeleteFileA(log.c_str());
        c.arrange(*this);
        EXPECT_EQ(Run("/silent /dir=" + product + " /log=" + log), c.code);
        text = ReadFileBytes(log);
        EXPECT_TRUE(Contains(text, c.logLine)) << text;
        EXPECT_TRUE(Contains(text, "無人更新 終了ｺｰﾄﾞ " + std::to_string(c.code))) << text;
        ExpectUnchanged(product);
        EXPECT_EQ(ReadFileBytes(product + "EDITION.DAT"), SampleFile("product\\EDITION.DAT"));
        EXPECT_FALSE(FileExists(product + "README.TXT"));
        EXPECT_FALSE(FileExists(product + "mendor-journal\\run"));
        EXPECT_FALSE(FileExists(product + "mendor-journal\\applied.txt"));
    }
}

}  // namespace

namespace {

// Mendor.exe started in a window station of its own, as a service or a start-up script run
// before anyone signs in starts it: no one sees its windows. Its exit code, or 999 when it did
// not end within the time a run may take.
DWORD RunWithoutScreen(const std::string& program, const std::string& arguments) {
    HWINSTA station = CreateWindowStationA("MendorNoScreen", 0, WINSTA_ALL_ACCESS, nullptr);
    EXPECT_NE(station, nullptr);
    HWINSTA own = GetProcessWindowStation();
    SetProcessWindowStation(station);
    HDESK desktop = CreateDesktopA("Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    EXPECT_NE(desktop, nullptr);
    SetProcessWindowStation(own);
    std::string commandLine = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    char where[] = "MendorNoScreen\\Default";
    startup.lpDesktop = where;
    PROCESS_INFORMATION process = {};
    DWORD code = 999;
    const std::string folder = program.substr(0, program.find_last_of('\\') + 1);
    if (CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                       folder.c_str(), &startup, &process)) {
        if (WaitForSingleObject(process.hProcess, kRunTimeoutMs) == WAIT_OBJECT_0) {
            GetExitCodeProcess(process.hProcess, &code);
        } else {
            TerminateProcess(process.hProcess, 999);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "CreateProcess: " << GetLastError();
    }
    if (desktop) CloseDesktop(desktop);
    if (station) CloseWindowStation(station);
    return code;
}

}  // namespace

// Arguments that look like options but are not, and no argument at all: where no one can see
// the screen Mendor ends at once with code 1 and says why in the temporary folder's log; at a
// screen someone sees, the refusal is shown in a box as before.
TEST_F(SilentEndToEnd, WithoutAScreenNoBoxWaits) {
    const struct {
        const char* arguments;
        const char* logLine;
    } cases[] = {
        {"-silent", "(指定された引数: -silent)"},
        {"/silent:", "(指定された引数: /silent:)"},
        {"/q", "(指定された引数: /q)"},
        {"/quiet", "(指定された引数: /quiet)"},
        {"/qn", "(指定された引数: /qn)"},
        {"/verysilent", "(指定された引数: /verysilent)"},
        {"", "画面を表示できないため終了しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        DeleteFileA(TempLog().c_str());
        EXPECT_EQ(RunWithoutScreen(source + "Mendor.exe", c.arguments), 1u);
        const std::string text = ReadFileBytes(TempLog());
        EXPECT_TRUE(Contains(text, c.logLine)) << text;
        EXPECT_TRUE(Contains(text, "無人更新 終了ｺｰﾄﾞ 1")) << text;
        ExpectUnchanged(product);
    }
    // At the screen: the box, and nothing in the log.
    DeleteFileA(TempLog().c_str());
    std::string error;
    ASSERT_TRUE(mendor.Start(source + "Mendor.exe", &error, "/quiet")) << error;
    Shown shown;
    ASSERT_TRUE(mendor.WaitForScreen(shown, 60000));
    EXPECT_TRUE(Contains(shown.text, "(指定された引数: /quiet)")) << shown.text;
    mendor.Terminate();
    EXPECT_FALSE(FileExists(TempLog()));
    DeleteFileA(TempLog().c_str());
}

// Relative /dir, /source and /log are taken against the working folder (here the program's
// folder) at start: the journal and the log name the folders whole, so that a later run from
// another working folder finds them. The log's first lines name the computer, the account, the
// command line and the product's version before and after.
TEST_F(SilentEndToEnd, RelativePathsAreMadeAbsoluteAtStart) {
    const std::string program = temp / "bin\\Mendor.exe";
    MakeDirs(temp / "bin");
    ASSERT_TRUE(CopyFileA((source + "Mendor.exe").c_str(), program.c_str(), FALSE));
    EXPECT_EQ(Run("/silent /dir=..\\Vemora5 /source=..\\upd /log=..\\run.log", program), 0u);
    ExpectUpdated(product);
    const std::string journal = ReadFileBytes(product + "mendor-journal\\last\\journal.txt");
    EXPECT_TRUE(Contains(journal, product)) << journal;
    EXPECT_FALSE(Contains(journal, "..\\")) << journal;
    const std::string text = ReadFileBytes(log);
    EXPECT_TRUE(Contains(text, "無人更新 製品ﾌｫﾙﾀﾞ \"" + product.substr(0, product.size() - 1) +
                                   "\" 更新元 \"" + source + "\"")) << text;
    EXPECT_TRUE(Contains(text, "ｺﾝﾋﾟｭｰﾀ ")) << text;
    EXPECT_TRUE(Contains(text, "ｺﾏﾝﾄﾞﾗｲﾝ \"" + program + "\" /silent /dir=..\\Vemora5")) << text;
    EXPECT_TRUE(Contains(text, "製品ﾊﾞｰｼﾞｮﾝ(更新前) 5.0")) << text;
    EXPECT_TRUE(Contains(text, "製品ﾊﾞｰｼﾞｮﾝ(更新後) ")) << text;
    EXPECT_TRUE(Contains(text, "無人更新 終了ｺｰﾄﾞ 0")) << text;
}

// A /log that cannot be written falls back to the product's log, then to the temporary folder's;
// an info.txt refused logs to the product's log when the folder holds the product.
TEST_F(SilentEndToEnd, LogFallsBackToTheProductsThenTheTemporaryFolders) {
    const struct {
        const char* name;
        std::string logOption;
        std::string dir;
        bool refuseDescription;
        bool productLog;  // else the temporary folder's
        DWORD code;
    } cases[] = {
        {"missing folder", temp / "none\\run.log", product, false, true, 0},
        {"a folder's name", product.substr(0, product.size() - 1), product, false, true, 0},
        {"no product either", temp / "none\\run.log", temp / "Elsewhere", false, false, 3},
        {"info.txt refused", "", product, true, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceSetAndProduct();
        if (HasFatalFailure()) return;
        if (c.refuseDescription) InsertFirstEntry(source + "info.txt", "1,0,README.TXT,C:\\");
        DeleteFileA(TempLog().c_str());
        const std::string arguments =
            "/silent /dir=\"" + c.dir + "\"" +
            (c.logOption.empty() ? std::string() : " /log=\"" + c.logOption + "\"");
        EXPECT_EQ(Run(arguments), c.code);
        const std::string text = ReadFileBytes(c.productLog ? product + "Mendor.log" : TempLog());
        EXPECT_TRUE(Contains(text, "無人更新 終了ｺｰﾄﾞ " + std::to_string(c.code))) << text;
        if (!c.logOption.empty()) {
            EXPECT_TRUE(Contains(text, "ﾛｸﾞﾌｧｲﾙ " + c.logOption + " に書き込めない")) << text;
        }
        if (c.productLog) {
            EXPECT_FALSE(FileExists(TempLog()));
        }
    }
    DeleteFileA(TempLog().c_str());
}

// Mendor.exe without /silent on a machine with no display at all: it cannot show its window, and
// ends with a non-zero code instead of reporting success for an update it never offered.
TEST_F(SilentEndToEnd, WithoutADisplayTheWizardEndsNonZero) {
    const std::string program = UnixPath(source + "Mendor.exe");
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(RunUnixCommand("env -u DISPLAY wine '" + program +
                                   "' >/dev/null 2>&1 </dev/null; test $? -eq 1",
                               temp / ""))
        << "Mendor.exe without a display did not end with code 1";
    ExpectUnchanged(product);
}
