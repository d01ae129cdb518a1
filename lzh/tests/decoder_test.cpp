// The decoder core on archives made by jlha (fixtures) and by the test encoder, and on damaged
// copies of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lzh/core/archive_reader.h"
#include "lzh/core/crc16.h"
#include "lzh/tests/archive_testing.h"
#include "lzh/tests/sha256.h"
#include "lzh/tests/test_encoder.h"

namespace {

using lzh::Status;
using lzh_testing::DecodeAll;
using lzh_testing::DecodedMember;
using lzh_testing::MakeArchive;
using lzh_testing::MakeEncodedMember;

// Directory of the fixture archives, given by the LZH_FIXTURES macro; EXPECTED.tsv there lists
// each member's size and SHA-256.
const std::string kFixtures = LZH_FIXTURES;

// A file that cannot be opened is a test failure and yields an empty string, which the decoder
// then reports as NotArchive.
std::string Fixture(const std::string& name) {
    bool ok = false;
    std::string data = lzh_testing::ReadAll(kFixtures + "/" + name, &ok);
    EXPECT_TRUE(ok) << name;
    return data;
}

// Text and bytes of every value, with repeats near and far: every code path of a decoder.
std::string SampleData(size_t size) {
    std::string s;
    uint32_t x = 12345;
    // Each step of the linear congruential generator picks a piece by (x >> 16) % 3: the fixed
    // phrase; a 40-byte copy starting 45 to 300 bytes back (offset x >> 24 is 0 to 255), allowed
    // only once past 300 bytes; or one byte of any value. Equal sizes give equal data.
    while (s.size() < size) {
        x = x * 1103515245u + 12345u;
        if ((x >> 16) % 3 == 0) {
            s += "update disk archive ";
        } else if ((x >> 16) % 3 == 1 && s.size() > 300) {
            s += s.substr(s.size() - 300 + (x >> 24), 40);
        } else {
            s += static_cast<char>(x >> 20);
        }
    }
    // The last piece may overrun, so it is cut back to exactly size; size 0 gives an empty string.
    s.resize(size);
    return s;
}

TEST(FixtureArchives, EveryMemberMatchesItsExpectedHash) {
    std::string table = Fixture("EXPECTED.tsv");
    size_t checked = 0;
    // The first line is a heading; each later line is archive, member, size and hash, split at
    // three tabs.
    size_t start = table.find('\n') + 1;
    while (start < table.size()) {
        size_t end = table.find('\n', start);
        std::string line = table.substr(start, end - start);
        start = end + 1;
        size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1), t3 = line.find('\t', t2 + 1);
        std::string archive = line.substr(0, t1);
        std::string member = line.substr(t1 + 1, t2 - t1 - 1);
        std::string size = line.substr(t2 + 1, t3 - t2 - 1);
        std::string hash = line.substr(t3 + 1);
        // The table names members in UTF-8; the archives hold Shift-JIS.
        if (member == u8"ソ表予能.txt") member = "ソ表予能.txt";
        SCOPED_TRACE(archive + " " + member);
        std::vector<DecodedMember> members;
        // Each row decodes its whole archive again; End means every member decoded and passed its
        // checks.
        EXPECT_EQ(DecodeAll(Fixture(archive), members), Status::End);
        bool found = false;
        for (const DecodedMember& m : members) {
            // Every member with the row's path is compared, by decimal size and by hex SHA-256 of
            // its data.
            if (m.header.path != member) continue;
            found = true;
            EXPECT_EQ(std::to_string(m.data.size()), size);
            EXPECT_EQ(lzh_testing::Sha256Hex(m.data), hash);
        }
        EXPECT_TRUE(found);
        ++checked;
    }
    // The count guards against a missing or short table: an unreadable table runs no rows and
    // leaves checked at 0.
    EXPECT_EQ(checked, 25u);
}

TEST(FixtureArchives, ShiftJisNamesWithBackslashSecondBytesStayWhole) {
    // ソ表予能 = 83 5C 95 5C 97 5C 94 5C: every second byte is the code of '\'.
    for (const char* archive : {"lh5_level0.lzh", "lh5_level1.lzh", "lh5_level2.lzh"}) {
        std::vector<DecodedMember> members;
        ASSERT_EQ(DecodeAll(Fixture(archive), members), Status::End) << archive;
        ASSERT_EQ(members.size(), 2u);
        // The name must come back as these exact bytes; a decoder that split or rewrote the path
        // at 0x5C would fail here.
        EXPECT_EQ(members[1].header.path, "\x83\x5C\x95\x5C\x97\x5C\x94\x5C.txt") << archive;
    }
}

struct RoundTrip {
    const char* method;
    int level;
    size_t size;
};

TEST(EncodedArchives, EveryMethodAndLevelRoundTrips) {
    // Sizes include 0, 1, 2, 4097 and 70000. The second member is the data from its midpoint on,
    // so for size 0 it is empty and for size 1 it is the whole data.
    const RoundTrip cases[] = {
        {"-lh0-", 0, 5000}, {"-lh0-", 3, 0},     {"-lz4-", 1, 777},   {"-lh1-", 0, 0},
        {"-lh1-", 1, 1},    {"-lh1-", 2, 5000},  {"-lh1-", 3, 70000}, {"-lzs-", 0, 1},
        {"-lzs-", 1, 5000}, {"-lzs-", 2, 20000}, {"-lzs-", 3, 0},     {"-lz5-", 0, 2},
        {"-lz5-", 1, 5000}, {"-lz5-", 2, 30000}, {"-lz5-", 3, 4097},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " level " + std::to_string(c.level) + " size " +
                     std::to_string(c.size));
        std::string data = SampleData(c.size);
        std::string archive = MakeArchive(
            {MakeEncodedMember(c.method, c.level, "FIRST.DAT", data),
             MakeEncodedMember(c.method, c.level, "SECOND.DAT", data.substr(c.size / 2))});
        std::vector<DecodedMember> members;
        EXPECT_EQ(DecodeAll(archive, members), Status::End);
        ASSERT_EQ(members.size(), 2u);
        EXPECT_EQ(members[0].header.path, "FIRST.DAT");
        EXPECT_EQ(members[0].header.level, c.level);
        EXPECT_TRUE(members[0].data == data);
        EXPECT_TRUE(members[1].data == data.substr(c.size / 2));
    }
}

TEST(EncodedArchives, StaticHuffmanMembersAtEveryLevel) {
    // jlha's lh4 to lh7 data, taken from level 0 members and given headers of levels 1 to 3.
    for (const char* fixture :
         {"lh4_level0.lzh", "lh5_level0.lzh", "lh6_level0.lzh", "lh7_level0.lzh"}) {
        std::string a = Fixture(fixture);
        std::vector<DecodedMember> original;
        ASSERT_EQ(DecodeAll(a, original), Status::End) << fixture;
        // A level-0 header occupies its size byte a[0] plus 2 bytes, so the packed data starts
        // there; bytes 2 to 6 hold the method name.
        size_t headerSize = static_cast<uint8_t>(a[0]) + 2u;
        for (int level = 1; level <= 3; ++level) {
            lzh_testing::TestMember member;
            member.method = a.substr(2, 5);
            member.level = level;
            member.name = "DATA.BIN";
            // The packed bytes are reused unchanged, so only the header level differs from the
            // fixture.
            member.packed = a.substr(headerSize, original[0].header.packedSize);
            member.original = original[0].data;
            std::vector<DecodedMember> members;
            EXPECT_EQ(DecodeAll(MakeArchive({lzh_testing::MakeMember(member)}), members), Status::End)
                << fixture << " level " << level;
            ASSERT_EQ(members.size(), 1u);
            EXPECT_TRUE(members[0].data == original[0].data) << fixture << " level " << level;
        }
    }
}

TEST(EncodedArchives, Lz5ReadsItsInitialWindow) {
    // A match at ring position 0 with no output yet copies the 13 zero bytes LArc starts with;
    // position 13*65 is the run of 'A'.
    std::string packed = std::string("\x00", 1) + std::string("\x00\x0A", 2) +
                         std::string("\x4D\x33", 2);  // 13 bytes from 0, 6 bytes from 0x34D
    // These six commands lie past the 19 output bytes the header declares, so the decoder must
    // stop at the original size; 0x34D is 845, which is 13 × 65.
    packed += std::string(6 * 2, '\0');               // six more commands, unused
    std::string expected = std::string(13, '\0') + std::string(6, 'A');
    lzh_testing::TestMember member;
    member.method = "-lz5-";
    member.name = "A";
    member.packed = packed;
    member.original = expected;
    std::vector<DecodedMember> members;
    EXPECT_EQ(DecodeAll(MakeArchive({lzh_testing::MakeMember(member)}), members), Status::End);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_TRUE(members[0].data == expected);
}

// A match as far back as each static-Huffman window reaches is copied, whatever lies between
// (lhx's 512 KiB history spans more than one output chunk); a distance code one past the
// window is damage.
TEST(EncodedArchives, MatchesReachTheirMethodsWindowAndNoFarther) {
    using lzh_testing::LzToken;
    // kLh7 is 65536 and kLhx 524288 bytes. Each method's limit is 2^bits: a distance of exactly
    // 2^bits decodes, while 2^bits + 1 is CorruptData.
    const uint32_t kLh7 = 1u << 16, kLhx = 1u << 19;
    struct Case {
        const char* method;
        int bits;
        size_t before;  // literals before the match
        uint32_t distance;
        Status result;
    } cases[] = {
        {"-lh5-", 13, 9000, 1u << 13, Status::End},
        {"-lh5-", 13, 9000, (1u << 13) + 1, Status::CorruptData},
        {"-lh7-", 16, kLh7 + 10, kLh7, Status::End},
        {"-lh7-", 16, kLh7 + 10, kLh7 + 1, Status::CorruptData},
        {"-lhx-", 19, kLhx + 10, kLh7 + 1, Status::End},
        {"-lhx-", 19, kLhx + 10, 300000, Status::End},
        {"-lhx-", 19, kLhx + 10, kLhx, Status::End},
        {"-lhx-", 19, 10, kLhx, Status::End},  // reaches before the start: spaces
        {"-lhx-", 19, kLhx + 10, kLhx + 1, Status::CorruptData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " distance " + std::to_string(c.distance));
        std::vector<LzToken> tokens;
        uint32_t x = 7;
        // The literals come first, enough that the far match lies inside data already written,
        // except in the lhx case with only 10 literals, whose match reaches before the start.
        for (size_t i = 0; i < c.before; ++i) {
            x = x * 1103515245u + 12345u;
            tokens.push_back(LzToken::Literal(static_cast<uint8_t>(x >> 23)));
        }
        // A 256-byte copy at the distance under test is followed by a 3-byte copy at distance 1
        // and a literal, so decoding must carry on correctly after the far copy.
        tokens.push_back(LzToken::Match(c.distance, 256));
        tokens.push_back(LzToken::Match(1, 3));
        tokens.push_back(LzToken::Literal('.'));
        lzh_testing::TestMember member;
        member.method = c.method;
        member.level = 2;
        member.name = "FAR.BIN";
        member.packed = lzh_testing::EncodeStaticHuffman(tokens, c.bits);
        // The expected output comes from expanding the same tokens with the same window bits.
        member.original = lzh_testing::ExpandTokens(tokens, c.bits);
        std::vector<DecodedMember> members;
        EXPECT_EQ(DecodeAll(MakeArchive({lzh_testing::MakeMember(member)}), members), c.result);
        // A CorruptData member is never added, so only successful cases check the data.
        if (c.result != Status::End) continue;
        ASSERT_EQ(members.size(), 1u);
        EXPECT_TRUE(members[0].data == member.original);
    }
}

TEST(EncodedArchives, DirectoryAndUnicodeNameExtensions) {
    lzh_testing::TestMember member;
    member.level = 3;
    member.name = "FILE.TXT";
    member.directory = "SUB\\表";
    member.unicodeName = u"ファイル.txt";
    member.original = member.packed = "content";
    std::vector<DecodedMember> members;
    ASSERT_EQ(DecodeAll(MakeArchive({lzh_testing::MakeMember(member)}), members), Status::End);
    // At level 3 the path is the directory, a backslash, then the name; the Unicode name is
    // reported separately.
    EXPECT_EQ(members[0].header.path, "SUB\\表\\FILE.TXT");
    EXPECT_EQ(members[0].header.unicodePath, u"ファイル.txt");
    EXPECT_TRUE(members[0].header.hasUnixTime);

    lzh_testing::TestMember folder;
    // A -lhd- member with an empty name is a directory whose path is just the directory, with no
    // trailing separator.
    folder.method = "-lhd-";
    folder.level = 1;
    folder.name = "";
    folder.directory = "SUB";
    std::string archive =
        MakeArchive({lzh_testing::MakeMember(folder), lzh_testing::MakeMember(member)});
    members.clear();
    ASSERT_EQ(DecodeAll(archive, members), Status::End);
    EXPECT_TRUE(members[0].header.IsDirectory());
    EXPECT_EQ(members[0].header.path, "SUB");
}

TEST(EncodedArchives, SelfExtractingProgramIsSkipped) {
    std::string archive = MakeArchive({MakeEncodedMember("-lh1-", 0, "A.TXT", SampleData(3000))});
    // The prefix starts with MZ and holds the text -lh5-, which must not be taken for a member
    // header: exactly one member is decoded, from after the prefix.
    std::string program = "MZ" + std::string(5000, '\x90') + "-lh5- in the extractor's text";
    std::vector<DecodedMember> members;
    EXPECT_EQ(DecodeAll(program + archive, members), Status::End);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_TRUE(members[0].data == SampleData(3000));
}

// Damaged copies of a two-member archive (lh5, level 0: text.txt then ソ表予能.txt).
struct Damage {
    const char* what;
    std::string (*apply)(std::string);
    Status expected;
    size_t membersBefore;  // members decoded before the failure
};

// In level 0, a[0] is the header size after the first 2 bytes and a[7..10] is the little-endian
// packed size; the second header follows the first header and its packed data.
size_t SecondHeader(const std::string& a) {
    // Level 0: header size + 2, then the packed data.
    size_t first = static_cast<uint8_t>(a[0]) + 2;
    uint32_t skip = static_cast<uint8_t>(a[7]) | static_cast<uint8_t>(a[8]) << 8 |
                    static_cast<uint8_t>(a[9]) << 16 |
                    static_cast<uint32_t>(static_cast<uint8_t>(a[10])) << 24;
    return first + skip;
}

void FixChecksum(std::string& a, size_t at) {
    // Recomputes a level-0 header checksum at at + 1: the sum modulo 256 of the a[at] header bytes
    // that start at at + 2, so an edited header still passes its check.
    uint8_t sum = 0;
    for (size_t i = at + 2; i < at + static_cast<uint8_t>(a[at]) + 2; ++i)
        sum += static_cast<uint8_t>(a[i]);
    a[at + 1] = static_cast<char>(sum);
}

// Each entry gives a damaged copy of the archive, the status DecodeAll must end with, and the
// number of members decoded before that.
const Damage kDamages[] = {
    {"header checksum",
     [](std::string a) {
         a[1] ^= 1;
         return a;
     },
     Status::BadHeader, 0},
    {"second header checksum",
     [](std::string a) {
         a[SecondHeader(a) + 1] ^= 1;
         return a;
     },
     Status::BadHeader, 1},
    {"unknown method",
     [](std::string a) {
         // a[5] is the digit of -lh5-. The checksum is fixed so the header passes and only the
         // method is rejected.
         a[5] = '9';
         FixChecksum(a, 0);
         return a;
     },
     Status::UnknownMethod, 0},
    {"data of the second member",
     [](std::string a) {
         // 20 bytes from the end lies in the second member's packed data, so the first member
         // decodes and the second fails its CRC.
         a[a.size() - 20] ^= 0x10;
         return a;
     },
     Status::CrcMismatch, 1},
    {"CRC field",
     [](std::string a) {
         // In level 0, a[21] is the name length and the CRC follows the name, at 22 + n; flipping
         // it leaves the data intact but unmatched.
         size_t n = static_cast<uint8_t>(a[21]);
         a[22 + n] ^= 1;
         FixChecksum(a, 0);
         return a;
     },
     Status::CrcMismatch, 0},
    {"cut inside the first member's data", [](std::string a) { return a.substr(0, 1000); },
     Status::Truncated, 0},
    {"cut inside the second header",
     [](std::string a) { return a.substr(0, SecondHeader(a) + 10); }, Status::Truncated, 1},
    {"cut in the last member's data", [](std::string a) { return a.substr(0, a.size() - 5); },
     Status::Truncated, 1},
    {"end byte missing", [](std::string a) { return a.substr(0, a.size() - 1); }, Status::End, 2},
    {"second header's size zeroed",
     [](std::string a) {
         a[SecondHeader(a)] = 0;
         return a;
     },
     Status::BadHeader, 1},
    {"padding after the end byte", [](std::string a) { return a + std::string(100, '\x1A'); },
     Status::End, 2},
    {"packed size larger than the data",
     [](std::string a) {
         // a[10] is the top byte of the packed size, which now comes near 2 GiB, more than the
         // file holds.
         a[10] = 0x7F;
         FixChecksum(a, 0);
         return a;
     },
     Status::Truncated, 0},
    {"original size of 2 GiB",
     [](std::string a) {
         // a[14] is the top byte of the original size, which the member's packed data cannot
         // produce.
         a[14] = 0x7F;
         FixChecksum(a, 0);
         return a;
     },
     Status::CorruptData, 0},
    {"not an archive", [](std::string) { return std::string("plain text, no archive here"); },
     Status::NotArchive, 0},
    {"empty file", [](std::string) { return std::string(); }, Status::NotArchive, 0},
    {"zeros", [](std::string) { return std::string(4096, '\0'); }, Status::NotArchive, 0},
};

// Each damage gets its own copy of the fixture, since apply takes the string by value.
TEST(DamagedArchives, EachFailureIsReportedNeverTheEnd) {
    const std::string good = Fixture("lh5_level0.lzh");
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        std::vector<DecodedMember> members;
        EXPECT_EQ(DecodeAll(d.apply(good), members), d.expected);
        EXPECT_EQ(members.size(), d.membersBefore);
    }
}

TEST(DamagedArchives, HeaderCrcOfLevelTwoIsChecked) {
    std::string a = Fixture("lh5_level2.lzh");
    a[30] ^= 0x01;  // inside the extended headers, covered by the header CRC only
    std::vector<DecodedMember> members;
    EXPECT_EQ(DecodeAll(a, members), Status::BadHeader);
}

TEST(DamagedArchives, EveryTruncationOfEveryMethodFails) {
    // Whatever the cut, an archive short of its last byte of data never decodes as complete.
    for (const char* method : {"-lh0-", "-lh1-", "-lzs-", "-lz5-"}) {
        std::string member = MakeEncodedMember(method, 2, "A.DAT", SampleData(2000));
        // Cuts every 7 bytes, from 1 up to one short of the member, which is decoded on its own
        // without an end byte.
        for (size_t cut = 1; cut < member.size(); cut += 7) {
            std::vector<DecodedMember> members;
            EXPECT_NE(DecodeAll(member.substr(0, cut), members), Status::End) << method << cut;
        }
    }
    std::string lh7 = Fixture("lh7_level2.lzh");
    // The cut stops before size - 1 because dropping only the end byte still decodes as End, as
    // the damage table shows.
    for (size_t cut = 1; cut < lh7.size() - 1; cut += 13) {
        std::vector<DecodedMember> members;
        EXPECT_NE(DecodeAll(lh7.substr(0, cut), members), Status::End) << "lh7 " << cut;
    }
}

}  // namespace
