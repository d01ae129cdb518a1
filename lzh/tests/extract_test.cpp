// Extraction through the command interface the update program calls: every file member into
// the destination folder, all or nothing, with a Japanese message on failure.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "lzh/archive_command.h"
#include "lzh/core/archive_reader.h"
#include "lzh/encoder/archive_writer.h"
#include "lzh/tests/archive_testing.h"
#include "lzh/tests/sha256.h"
#include "lzh/tests/temp_folder.h"
#include "lzh/tests/test_encoder.h"

namespace {

using lzh_testing::MakeArchive;
using lzh_testing::MakeEncodedMember;
using lzh_testing::Snapshot;

// The fixture folder comes from the LZH_FIXTURES macro, which the build must define; Fixture joins
// each name to it with a forward slash.
const std::string kFixtures = LZH_FIXTURES;
// SHA-256 digests, in lowercase hex as Sha256Hex returns them, that text.txt and the
// Japanese-named member must match after every fixture is extracted.
const char kTextHash[] = "8a0a7f6812c1ee40c995b49dc38abc8b9eb726d839330169d177c027a6eb86e3";
const char kJapaneseHash[] = "5c4952ffc4e7655b41132985f345f4cd52e573150015823d4f7c7100eba42c7b";
#ifdef _WIN32
// Snapshot keys are the names the file system returns, so this key must be spelled in the encoding
// the platform's extraction produces.
const std::string kJapaneseName = "ソ表予能.txt";  // code page 932, as the archive holds it
#else
const std::string kJapaneseName = u8"ソ表予能.txt";  // the native tool writes UTF-8 names
#endif

// Returns the whole contents of one file from the fixture folder.
std::string Fixture(const std::string& name) {
    return lzh_testing::ReadAll(kFixtures + "/" + name, nullptr);
}

// An archive as update disks hold them: -lh5- members from our encoder.
std::string Lh5Archive(const std::vector<std::pair<std::string, std::string>>& members) {
    lzh::StringArchiveSink sink;
    // Writes -lh5- members through the library's own encoder into memory, so these tests need no
    // fixture on disk.
    lzh::ArchiveWriter writer(sink, lzh::WriteMethod::Lh5, 2);
    for (const auto& m : members) {
        lzh::StringMemberSource source(m.second);
        // Every member gets the same fixed time stamp; a status other than Ok fails the test, but
        // the loop goes on and the sink's bytes are still returned.
        EXPECT_EQ(writer.Add(m.first, 987156000, source), lzh::WriteStatus::Ok);
    }
    EXPECT_EQ(writer.Finish(), lzh::WriteStatus::Ok);
    return sink.bytes();
}

// The command's return code and the text it left in its output buffer; zero means success in every
// test here.
struct Result {
    int code;
    std::string message;
};

Result Extract(const std::string& archive, const std::string& destination) {
    // Archive and destination are quoted so that paths with spaces or Japanese characters reach
    // the command as single arguments.
    std::string command = "e -mcwC:\\WINDOWS \"" + archive + "\" \"" + destination + "\"";
    char output[256];
    // Filling with 'x' lets the check below tell whether the command wrote a terminator inside the
    // buffer; without one, building the std::string would read past the array.
    std::memset(output, 'x', sizeof output);
    // Both modes are set before every command so each extraction in these tests runs under the
    // same settings.
    LzhSetBackgroundMode(0);
    LzhSetCursorMode(1);
    int code = LzhCommand(nullptr, command.c_str(), output, sizeof output);
    EXPECT_NE(std::memchr(output, '\0', sizeof output), nullptr);
    return {code, output};
}

// The command may name the archive without its extension: "DATA" must find DATA.lzh, while
// SET.LZS, a file with another extension, is named in full.
TEST(Extract, EveryFileArrivesWithAndWithoutTheExtension) {
    struct Case {
        const char* fixture;
        const char* fileName;
        const char* commandName;
    };
    const Case cases[] = {
        {"lh5_level0.lzh", "DATA.lzh", "DATA"},
        {"lh6_level1.lzh", "DATA.lzh", "DATA.lzh"},
        {"lh7_level2.lzh", "表.lzh", "表"},
        {"lh0_level1.lzh", "SET.LZS", "SET.LZS"},
    };
    // Each case gets its own temporary folder, so no file from an earlier case can be counted by
    // the snapshot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        lzh_testing::TempFolder temp;
        ASSERT_TRUE(lzh_testing::WriteFile(temp.path() + c.fileName, Fixture(c.fixture)));
        // A destination whose name ends in a 0x5C second byte, given without a separator.
        std::string destination = temp.path() + "表";
        ASSERT_TRUE(lzh_testing::MakeFolder(destination));
        Result r = Extract(temp.path() + c.commandName, destination);
        EXPECT_EQ(r.code, 0) << r.message;
        std::map<std::string, std::string> files = Snapshot(destination + lzh_testing::kSeparator);
        // Exactly two files means the two members arrived and no temporary file was left behind.
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(lzh_testing::Sha256Hex(files["text.txt"]), kTextHash);
        EXPECT_EQ(lzh_testing::Sha256Hex(files[kJapaneseName]), kJapaneseHash);
    }
}

TEST(Extract, ModificationTimeComesFromTheArchive) {
    lzh_testing::TempFolder temp;
    std::string archive = Fixture("lh5_level2.lzh");
    // The first member's header is read directly, giving the time stamp the extracted text.txt
    // must carry; the test relies on text.txt being that first member.
    lzh::MemorySource source(archive.data(), archive.size());
    lzh::ArchiveReader reader(source);
    lzh::MemberHeader header;
    ASSERT_EQ(reader.Next(header), lzh::Status::Ok);
    ASSERT_TRUE(lzh_testing::WriteFile(temp.path() + "DATA.lzh", archive));
    ASSERT_EQ(Extract(temp.path() + "DATA", temp.path()).code, 0);
    EXPECT_EQ(lzh_testing::ModificationTime(temp.path() + "text.txt"), header.unixTime);
}

TEST(Extract, ReadOnlyExistingFileIsReplaced) {
    lzh_testing::TempFolder temp;
    ASSERT_TRUE(lzh_testing::WriteFile(temp.path() + "DATA.lzh", Fixture("lh5_level1.lzh")));
    std::string target = temp.path() + "text.txt";
    ASSERT_TRUE(lzh_testing::WriteFile(target, "old contents"));
    // Read-only must not block extraction: the old file is replaced and the new one is writable,
    // as the check after extraction shows.
    ASSERT_TRUE(lzh_testing::SetReadOnly(target));
    Result r = Extract(temp.path() + "DATA", temp.path());
    EXPECT_EQ(r.code, 0) << r.message;
    EXPECT_EQ(lzh_testing::Sha256Hex(lzh_testing::ReadAll(target, nullptr)), kTextHash);
    EXPECT_FALSE(lzh_testing::IsReadOnly(target));
    EXPECT_EQ(Snapshot(temp.path()).size(), 3u);  // the archive and two members, nothing else
}

// The archive SELF.lzh holds a member of the same name, so extraction overwrites the very file it
// reads from; afterwards the file holds the member's text.
TEST(Extract, ArchiveMayReplaceItself) {
    lzh_testing::TempFolder temp;
    std::string inner = Lh5Archive({{"SELF.lzh", "new version, new version, new version"}});
    ASSERT_TRUE(lzh_testing::WriteFile(temp.path() + "SELF.lzh", inner));
    Result r = Extract(temp.path() + "SELF", temp.path());
    EXPECT_EQ(r.code, 0) << r.message;
    EXPECT_EQ(lzh_testing::ReadAll(temp.path() + "SELF.lzh", nullptr),
              "new version, new version, new version");
}

// A folder member, a file whose stored directory contains "..", and a later member with the same
// name: only one FILE.TXT may appear, directly in the destination.
TEST(Extract, FoldersAreSkippedAndStoredPathsDropped) {
    lzh_testing::TestMember folder;
    folder.method = "-lhd-";
    folder.level = 2;
    folder.directory = "SUB";
    lzh_testing::TestMember file;
    file.level = 2;
    file.name = "FILE.TXT";
    file.directory = "SUB\\..\\表";
    // Packed and original are the same bytes, so the member's data needs no decoding.
    file.original = file.packed = "payload";
    lzh_testing::TempFolder temp;
    ASSERT_TRUE(lzh_testing::WriteFile(
        temp.path() + "A.lzh",
        MakeArchive({lzh_testing::MakeMember(folder), lzh_testing::MakeMember(file),
                     MakeEncodedMember("-lh1-", 0, "FILE.TXT", "later member of the same name")})));
    std::string destination = temp.path() + "out";
    ASSERT_TRUE(lzh_testing::MakeFolder(destination));
    Result r = Extract(temp.path() + "A", destination);
    EXPECT_EQ(r.code, 0) << r.message;
    std::map<std::string, std::string> files = Snapshot(destination + lzh_testing::kSeparator);
    // One file and no subfolder: the folder member created nothing and the stored path, ".."
    // included, was dropped.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files["FILE.TXT"], "later member of the same name");
}

// On Windows the two names reach one file and the later member's contents win; elsewhere both
// files exist side by side.
TEST(Extract, NamesDifferingInCaseAreOneFileOnWindowsOnly) {
    lzh_testing::TempFolder temp;
    ASSERT_TRUE(lzh_testing::WriteFile(temp.path() + "A.lzh",
                                       Lh5Archive({{"Read.Me", "first"}, {"READ.ME", "second"}})));
    std::string destination = temp.path() + "out";
    ASSERT_TRUE(lzh_testing::MakeFolder(destination));
    Result r = Extract(temp.path() + "A", destination);
    EXPECT_EQ(r.code, 0) << r.message;
    std::map<std::string, std::string> files = Snapshot(destination + lzh_testing::kSeparator);
#ifdef _WIN32
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->second, "second");
#else
    EXPECT_EQ(files.size(), 2u);
#endif
}

// Archives that must not change anything: the message says why.
struct Failure {
    // Label shown by SCOPED_TRACE when a case fails.
    const char* what;
    std::string archive;  // empty: no archive file at all
    // Text that must appear somewhere in the failure message.
    const char* fragment;
};

// Flips a bit 20 bytes before the end of a fixture with two members; as its case label says, the
// damage is in the second member, so the first one decodes before extraction fails.
std::string DamagedSecondMember() {
    std::string a = Fixture("lh5_level0.lzh");
    a[a.size() - 20] ^= 0x10;
    return a;
}

// The first member would overwrite the installed text.txt; the second carries the bad name, so an
// unchanged folder proves nothing from the first member was kept.
std::string WithName(const std::string& name) {
    return MakeArchive({MakeEncodedMember("-lh0-", 0, "text.txt", "new text"),
                        MakeEncodedMember("-lh0-", 2, name, "payload")});
}

TEST(Extract, FailuresLeaveTheFolderAsItWas) {
    // Byte 5 is the method's digit in this level-0 header, so the method becomes -lh9-; byte 0 is
    // the header length and byte 1 the sum of bytes 2 through length+1 modulo 256, which is
    // recomputed so the header still checks and only the method is wrong.
    std::string unknown = MakeEncodedMember("-lh0-", 0, "text.txt", "new");
    unknown[5] = '9';
    uint8_t sum = 0;
    for (size_t i = 2; i < static_cast<uint8_t>(unknown[0]) + 2u; ++i)
        sum += static_cast<uint8_t>(unknown[i]);
    unknown[1] = static_cast<char>(sum);
    const Failure failures[] = {
        {"CRC error in the second member", DamagedSecondMember(), "CRC エラー"},
        {"bad header", Fixture("lh5_level0.lzh").replace(1, 1, "\x01"), "ヘッダが壊れています"},
        {"truncated", Fixture("lh7_level2.lzh").substr(0, 2000), "途中で切れています"},
        {"unknown method", MakeArchive({unknown}), "対応していない圧縮方式 -lh9-"},
        {"not an archive", "just some text", "LZH 書庫ではありません"},
        {"missing archive", "", "見つかりません"},
        {"empty name", WithName(""), "名前が空です"},
        {"dot dot", WithName(".."), "「..」"},
        {"drive", WithName("C:EVIL.TXT"), "コロン"},
        {"device", WithName("CON"), "デバイス名"},
        {"device with extension", WithName("lpt1.txt"), "デバイス名"},
        {"control character", WithName("A\x07.TXT"), "制御文字"},
        {"wildcard", WithName("A*.TXT"), "使えない文字"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        lzh_testing::TempFolder temp;
        std::string destination = temp.path() + "product";
        ASSERT_TRUE(lzh_testing::MakeFolder(destination));
        destination += lzh_testing::kSeparator;
        ASSERT_TRUE(lzh_testing::WriteFile(destination + "text.txt", "the installed text"));
        ASSERT_TRUE(lzh_testing::WriteFile(destination + "other.dat", "untouched"));
        // An empty archive string writes no file, so the command must report a missing archive.
        if (!f.archive.empty()) {
            ASSERT_TRUE(lzh_testing::WriteFile(temp.path() + "DATA.lzh", f.archive));
        }
        // A snapshot of the destination taken before, compared with one after: all or nothing
        // means any failure leaves both installed files exactly as they were.
        std::map<std::string, std::string> before = Snapshot(destination);
        Result r = Extract(temp.path() + "DATA", destination);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.message.find(f.fragment), std::string::npos) << r.message;
        EXPECT_EQ(Snapshot(destination), before);
    }
}

TEST(Extract, MissingDestinationIsAnError) {
    lzh_testing::TempFolder temp;
    ASSERT_TRUE(lzh_testing::WriteFile(temp.path() + "DATA.lzh", Fixture("lh5_level0.lzh")));
    Result r = Extract(temp.path() + "DATA", temp.path() + "nowhere");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.message.find("展開先のフォルダ"), std::string::npos) << r.message;
}

// Walks code page 932 text, where a byte in 0x81–0x9F or 0xE0–0xFC begins a two-byte character;
// the trail byte is skipped unexamined, and a lead byte in the last position means a cut
// character, e.g. "A\x83" gives false.
bool EndsOnCharacterBoundary(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            if (i + 1 >= s.size()) return false;
            ++i;
        }
    }
    return true;
}

TEST(CommandOutput, LongMessageIsCutWithoutSplittingACharacter) {
    lzh_testing::TempFolder temp;
    // The archive path does not exist, so every call fails with the same long message that quotes
    // that path.
    std::string command = "e \"" + temp.path() +
                          "存在しない書庫の名前がとても長いフォルダ\\データ\" \"" + temp.path() +
                          "\"";
    char full[512];
    ASSERT_NE(LzhCommand(nullptr, command.c_str(), full, sizeof full), 0);
    std::string message = full;
    ASSERT_GT(message.size(), 40u);
    // Every buffer size from one byte up to one past the message length, the last being the first
    // size that holds the full message with its terminator.
    for (unsigned long size = 1; size <= message.size() + 1; ++size) {
        char buffer[512];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_NE(LzhCommand(nullptr, command.c_str(), buffer, size), 0);
        std::string cut(buffer, strnlen(buffer, size));
        ASSERT_LT(cut.size(), size) << "not terminated inside " << size << " bytes";
        EXPECT_EQ(message.compare(0, cut.size(), cut), 0);
        EXPECT_TRUE(EndsOnCharacterBoundary(cut)) << size;
        // At most two bytes of room may go unused; for a size of 10, with nine bytes for text, a
        // cut of seven still passes and a cut of six fails.
        EXPECT_GE(cut.size() + 2, std::min<size_t>(size - 1, message.size()));
        EXPECT_EQ(buffer[size], 'x');  // nothing written past the buffer
    }
    // A null buffer with size zero must still give a failure code rather than writing anything.
    EXPECT_NE(LzhCommand(nullptr, command.c_str(), nullptr, 0), 0);
}

TEST(CommandOutput, ListAndTestReportEveryMember) {
    lzh_testing::TempFolder temp;
    ASSERT_TRUE(lzh_testing::WriteFile(temp.path() + "DATA.lzh", Fixture("lh6_level2.lzh")));
    char output[1024];
    std::string archive = "\"" + temp.path() + "DATA\"";
    // "l" lists the archive, whose listing must show both member names and the compression method.
    ASSERT_EQ(LzhCommand(nullptr, ("l " + archive).c_str(), output, sizeof output), 0);
    std::string listing = output;
    EXPECT_NE(listing.find("text.txt"), std::string::npos) << listing;
    EXPECT_NE(listing.find("ソ表予能.txt"), std::string::npos) << listing;
    EXPECT_NE(listing.find("-lh6-"), std::string::npos) << listing;
    EXPECT_EQ(LzhCommand(nullptr, ("t " + archive).c_str(), output, sizeof output), 0) << output;

    ASSERT_TRUE(lzh_testing::WriteFile(temp.path() + "BAD.lzh", DamagedSecondMember()));
    EXPECT_NE(LzhCommand(nullptr, ("t \"" + temp.path() + "BAD\"").c_str(), output, sizeof output),
              0);
    EXPECT_NE(std::string(output).find("CRC"), std::string::npos) << output;
    // DATA.lzh and BAD.lzh are the only entries, so "t" extracted nothing.
    EXPECT_EQ(Snapshot(temp.path()).size(), 2u);  // testing writes nothing
}

TEST(CommandOutput, LhxArchiveIsListedTestedAndExtracted) {
    using lzh_testing::LzToken;
    std::vector<LzToken> tokens;
    // Twelve literal characters followed by one match make a member whose text repeats earlier
    // output.
    for (char c : std::string("lhx member, ")) tokens.push_back(LzToken::Literal(c));
    tokens.push_back(LzToken::Match(12, 200));
    lzh_testing::TestMember member;
    member.method = "-lhx-";
    member.level = 2;
    member.name = "wide.txt";
    // The same 19 goes to both the encoder and the expander, so the expected text is exactly what
    // the packed data must decode to.
    member.packed = lzh_testing::EncodeStaticHuffman(tokens, 19);
    member.original = lzh_testing::ExpandTokens(tokens, 19);
    lzh_testing::TempFolder temp;
    ASSERT_TRUE(lzh_testing::WriteFile(temp.path() + "WIDE.lzh",
                                       MakeArchive({lzh_testing::MakeMember(member)})));
    char output[1024];
    std::string archive = "\"" + temp.path() + "WIDE\"";
    ASSERT_EQ(LzhCommand(nullptr, ("l " + archive).c_str(), output, sizeof output), 0) << output;
    EXPECT_NE(std::string(output).find("-lhx-"), std::string::npos) << output;
    EXPECT_EQ(LzhCommand(nullptr, ("t " + archive).c_str(), output, sizeof output), 0) << output;
    std::string destination = temp.path() + "out";
    ASSERT_TRUE(lzh_testing::MakeFolder(destination));
    // A destination that already ends in a separator must work as well as one without.
    destination += lzh_testing::kSeparator;
    Result r = Extract(temp.path() + "WIDE", destination);
    EXPECT_EQ(r.code, 0) << r.message;
    EXPECT_TRUE(lzh_testing::ReadAll(destination + "wide.txt", nullptr) == member.original);
}

}  // namespace
