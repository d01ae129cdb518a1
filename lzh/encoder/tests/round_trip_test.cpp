// The encoder's archives, for every method, header level and encoding mode, decoded by our
// decoder and by the peer tools that are installed, on inputs that reach every path of the
// encoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lzh/core/archive_reader.h"
#include "lzh/encoder/archive_writer.h"
#include "lzh/encoder/tests/peer_tools.h"
#include "lzh/tests/archive_testing.h"

namespace {

using lzh::EncodeMode;
using lzh::WriteMethod;
using lzh::WriteStatus;

// Pseudo-random bytes: below 256 values per byte they compress by their entropy only.
std::string RandomBytes(size_t size, unsigned alphabet, uint32_t seed) {
    std::string s(size, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(((seed >> 16) & 0x7FFF) % alphabet + (alphabet < 256 ? 'A' : 0));
    }
    return s;
}

// Text with repeats near and far (farther back than lh5's and lh6's windows).
std::string FarRepeats(size_t size) {
    std::string block = RandomBytes(40000, 64, 7);
    std::string s;
    while (s.size() < size) s += block + RandomBytes(1000, 20, static_cast<uint32_t>(s.size()));
    s.resize(size);
    return s;
}

// Random bytes twice, the copy exactly the window's size after the original: the copy's only
// matches lie at the farthest distance the window allows.
std::string RepeatAtDistance(size_t distance, uint32_t seed) {
    std::string block = RandomBytes(distance, 256, seed);
    return block + block;
}

std::string Words(size_t size, uint32_t seed) {
    static const char* const kWords[] = {"the ", "update ", "disk ", "file ", "archive ",
                                         "product ", "folder ", "version ", "of ", "and ",
                                         "to ", "is ", "a ", "in ", "\r\n", "Mendor "};
    std::string s;
    while (s.size() < size) {
        seed = seed * 1103515245u + 12345u;
        s += kWords[(seed >> 16) % 16];
    }
    s.resize(size);
    return s;
}

// A short text with a few of its bytes replaced by random ones: many symbols used once or
// twice, so a block of it is smaller with flattened code lengths than with Huffman's.
std::string WordsWithRareBytes(size_t size, uint32_t seed) {
    std::string s = Words(size, seed);
    for (size_t i = 0; i < s.size(); i += 37) {
        seed = seed * 1103515245u + 12345u;
        s[i] = static_cast<char>(seed >> 24);
    }
    return s;
}

std::string Periodic(const std::string& period, size_t size) {
    std::string s;
    while (s.size() < size) s += period;
    s.resize(size);
    return s;
}

struct Input {
    const char* name;  // code page 932, folders separated by '\'
    std::string data;
    bool compressible;
    int windowBits = 0;  // compressible only with a dictionary at least this large
};

std::vector<Input> Inputs() {
    return {
        {"EMPTY.DAT", "", false},
        {"ONE.DAT", "x", false},
        {"RANDOM.BIN", RandomBytes(70000, 256, 1), false},
        {"ZEROS.BIN", std::string(300000, '\0'), true},
        {"PATTERN.TXT", std::string(5000, 'a') + RandomBytes(10, 26, 3) + std::string(70000, 'b'),
         true},
        {"FAR.TXT", FarRepeats(200000), true},
        // Codes per block and dictionary sizes, each side of the boundary.
        {"B16383.TXT", RandomBytes(16383, 16, 11), true},
        {"B16384.TXT", RandomBytes(16384, 16, 12), true},
        {"B16385.TXT", RandomBytes(16385, 16, 13), true},
        {"W65535.TXT", RandomBytes(65535, 16, 14), true},
        {"W65536.TXT", RandomBytes(65536, 16, 16), true},
        {"W65537.TXT", RandomBytes(65537, 16, 15), true},
        // Long runs across the smallest mode's segments (256 KiB), short periods, matches at
        // exactly the window's size, more literals than a block holds (65535 codes).
        {"RUN.BIN", std::string(600000, 'x') + RandomBytes(100, 256, 17), true},
        {"PERIOD2.TXT", Periodic("ab", 100001), true},
        {"PERIOD3.TXT", Periodic("abc", 100001) + RandomBytes(7, 3, 18), true},
        {"EDGE13.BIN", RepeatAtDistance(8192, 19), true, 13},
        {"EDGE15.BIN", RepeatAtDistance(32768, 20), true, 15},
        {"EDGE16.BIN", RepeatAtDistance(65536, 21), true, 16},
        {"LITERALS.TXT", RandomBytes(300000, 12, 22), true},
        {"RARE.TXT", WordsWithRareBytes(3000, 27), true},
        {"SUB\\DEEP\\FILE.TXT", "in a folder\r\n", false},
        {"\x83\x65\x83\x58\x83\x67.TXT", "テスト", false},  // テスト.TXT
    };
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

const int64_t kTime = 987156000;  // 2001-04-13 10:00:00 UTC

struct Case {
    WriteMethod method;
    int level;
    EncodeMode mode;
};

std::string Label(const Case& c) {
    return std::string(lzh::MethodName(c.method)) + " level " + std::to_string(c.level) +
           (c.mode == EncodeMode::Fast ? " fast" : " smallest");
}

int DictionaryBits(WriteMethod m) {
    return m == WriteMethod::Lh5 ? 13 : m == WriteMethod::Lh6 ? 15 : 16;
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (EncodeMode mode : {EncodeMode::Smallest, EncodeMode::Fast})
        for (WriteMethod m : {WriteMethod::Lh5, WriteMethod::Lh6, WriteMethod::Lh7})
            for (int level = 0; level <= 2; ++level) cases.push_back({m, level, mode});
    return cases;
}

std::string MakeArchive(const Case& c, const std::vector<Input>& inputs) {
    lzh::StringArchiveSink sink;
    lzh::ArchiveWriter writer(sink, c.method, c.level, c.mode);
    for (const Input& in : inputs) {
        lzh::StringMemberSource source(in.data);
        EXPECT_EQ(writer.Add(in.name, kTime, source), WriteStatus::Ok) << in.name;
    }
    EXPECT_EQ(writer.Finish(), WriteStatus::Ok);
    return sink.bytes();
}

TEST(EncoderRoundTrip, OurDecoderGivesBackEveryMemberWithNameTimeAndMethod) {
    std::vector<Input> inputs = Inputs();
    for (const Case& c : AllCases()) {
        SCOPED_TRACE(Label(c));
        std::vector<lzh_testing::DecodedMember> members;
        ASSERT_EQ(lzh_testing::DecodeAll(MakeArchive(c, inputs), members), lzh::Status::End);
        ASSERT_EQ(members.size(), inputs.size());
        for (size_t i = 0; i < inputs.size(); ++i) {
            const lzh::MemberHeader& h = members[i].header;
            SCOPED_TRACE(inputs[i].name);
            EXPECT_EQ(h.path, inputs[i].name);
            EXPECT_TRUE(members[i].data == inputs[i].data);
            EXPECT_EQ(h.level, c.level);
            // Compressed where that helps; stored (as other tools do) where it does not.
            std::string method(h.method, 5);
            bool compressible =
                inputs[i].compressible && DictionaryBits(c.method) >= inputs[i].windowBits;
            EXPECT_EQ(method, compressible ? lzh::MethodName(c.method) : "-lh0-");
            if (c.level == 0) {
                EXPECT_EQ(h.dosTime, lzh::DosTimeOf(kTime));
            } else {
                EXPECT_TRUE(h.hasUnixTime);
                EXPECT_EQ(h.unixTime, kTime);
            }
            // Repeats farther back than the window are only found by lh7.
            bool beyondWindow = std::strcmp(inputs[i].name, "FAR.TXT") == 0 && c.method != WriteMethod::Lh7;
            if (compressible && !beyondWindow) {
                EXPECT_LT(h.packedSize, inputs[i].data.size() * 6 / 10);
            }
        }
    }
}

// Each archive is made once and handed to every tool. One test per mode keeps each within the
// time a test may take on a loaded machine.
void ExpectPeerToolsExtractEveryMember(EncodeMode mode) {
    std::vector<Input> inputs = Inputs();
    int ran = 0;
    std::vector<lzh_testing::PeerTool> tools = lzh_testing::PeerTools();
    for (const Case& c : AllCases()) {
        if (c.mode != mode) continue;
        std::string archive;
        for (const lzh_testing::PeerTool& tool : tools) {
            if (!tool.installed) continue;
            SCOPED_TRACE(tool.name + " " + Label(c));
            if (archive.empty()) archive = MakeArchive(c, inputs);
            std::map<std::string, std::string> files;
            std::string log;
            ASSERT_TRUE(lzh_testing::ExtractWithPeer(tool.name, archive, files, log)) << log;
            ++ran;
            EXPECT_EQ(files.size(), inputs.size()) << log;
            for (const Input& in : inputs) {
                std::string path = in.name;
                if (static_cast<unsigned char>(path[0]) >= 0x80) {
                    // The Japanese name is converted by each tool its own way: found by content.
                    bool found = false;
                    for (const auto& f : files) found = found || f.second == in.data;
                    EXPECT_TRUE(found) << "テスト.TXT";
                    continue;
                }
                for (char& ch : path)
                    if (ch == '\\') ch = '/';
                // lhasa writes the upper-case names of MS-DOS archives in lower case.
                auto it = files.find(path);
                if (it == files.end()) it = files.find(Lower(path));
                ASSERT_NE(it, files.end()) << path << "\n" << log;
                EXPECT_TRUE(it->second == in.data) << path;
            }
        }
    }
    if (ran == 0) GTEST_SKIP() << "no peer LZH tool installed (bsdtar, lhasa, jlha)";
}

TEST(EncoderRoundTrip, PeerToolsExtractEveryMemberByteExact) {
    ExpectPeerToolsExtractEveryMember(EncodeMode::Smallest);
}

TEST(EncoderRoundTrip, PeerToolsExtractEveryMemberOfTheFastModeByteExact) {
    ExpectPeerToolsExtractEveryMember(EncodeMode::Fast);
}

// Text of words from a small vocabulary: the kind of data where choosing among matches by
// their price beats taking the longest one.

size_t PackedSize(WriteMethod method, EncodeMode mode, const std::string& data) {
    lzh::StringArchiveSink sink;
    lzh::ArchiveWriter writer(sink, method, 2, mode);
    lzh::StringMemberSource source(data);
    EXPECT_EQ(writer.Add("DATA.TXT", kTime, source), WriteStatus::Ok);
    EXPECT_EQ(writer.Finish(), WriteStatus::Ok);
    std::vector<lzh_testing::DecodedMember> members;
    EXPECT_EQ(lzh_testing::DecodeAll(sink.bytes(), members), lzh::Status::End);
    EXPECT_TRUE(members.size() == 1 && members[0].data == data);
    return members.empty() ? 0 : members[0].header.packedSize;
}

TEST(EncoderRoundTrip, SmallestModeIsSmallerThanFastMode) {
    const struct {
        const char* name;
        std::string data;
    } inputs[] = {
        {"words", Words(150000, 23)},
        {"far repeats", FarRepeats(200000)},
        {"words and noise", Words(60000, 24) + RandomBytes(20000, 256, 25) + Words(60000, 26)},
    };
    for (const auto& in : inputs) {
        for (WriteMethod m : {WriteMethod::Lh5, WriteMethod::Lh6, WriteMethod::Lh7}) {
            SCOPED_TRACE(std::string(in.name) + " " + lzh::MethodName(m));
            size_t smallest = PackedSize(m, EncodeMode::Smallest, in.data);
            size_t fast = PackedSize(m, EncodeMode::Fast, in.data);
            EXPECT_LT(smallest, fast);
        }
    }
}

// Content that cannot be read past a point, and a sink that refuses bytes past a size.
class FailingSource : public lzh::MemberSource {
  public:
    FailingSource(const std::string& data, size_t failAt) : m_data(data), m_failAt(failAt) {}
    long Read(uint8_t* buffer, size_t size) override {
        if (m_position >= m_failAt) return -1;
        size_t n = std::min({size, m_failAt - m_position, m_data.size() - m_position});
        std::memcpy(buffer, m_data.data() + m_position, n);
        m_position += n;
        return static_cast<long>(n);
    }
    bool Rewind() override {
        m_position = 0;
        return true;
    }

  private:
    const std::string& m_data;
    size_t m_failAt;
    size_t m_position = 0;
};

class LimitedSink : public lzh::StringArchiveSink {
  public:
    explicit LimitedSink(size_t limit) : m_limit(limit) {}
    bool Write(const uint8_t* data, size_t size) override {
        if (Position() + size > m_limit) return false;
        return StringArchiveSink::Write(data, size);
    }

  private:
    size_t m_limit;
};

TEST(EncoderRoundTrip, ReadAndWriteFailuresAreReportedInBothModes) {
    const std::string data = RandomBytes(600000, 16, 27);  // three segments of the smallest mode
    const struct {
        size_t failReadAt;   // SIZE_MAX: reading never fails
        size_t sinkLimit;    // SIZE_MAX: the sink takes everything
        WriteStatus expected;
    } cases[] = {
        {0, SIZE_MAX, WriteStatus::ReadError},
        {100000, SIZE_MAX, WriteStatus::ReadError},  // within the first segment
        {400000, SIZE_MAX, WriteStatus::ReadError},  // after blocks were written
        {SIZE_MAX, 100, WriteStatus::WriteError},    // the header fits, the data does not
        {SIZE_MAX, 70000, WriteStatus::WriteError},  // fails in the middle of the data
        {SIZE_MAX, SIZE_MAX, WriteStatus::Ok},
    };
    for (EncodeMode mode : {EncodeMode::Smallest, EncodeMode::Fast}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.failReadAt) + " " + std::to_string(c.sinkLimit) +
                         (mode == EncodeMode::Fast ? " fast" : " smallest"));
            LimitedSink sink(c.sinkLimit);
            lzh::ArchiveWriter writer(sink, WriteMethod::Lh7, 2, mode);
            FailingSource source(data, c.failReadAt);
            EXPECT_EQ(writer.Add("DATA.BIN", kTime, source), c.expected);
        }
    }
}

TEST(EncoderRoundTrip, NamesThatDoNotFitTheHeaderAreRefused) {
    struct NameCase {
        int level;
        std::string name;
        WriteStatus expected;
    } cases[] = {
        {0, std::string(233, 'A'), WriteStatus::Ok},
        {0, std::string(234, 'A'), WriteStatus::NameTooLong},
        {1, std::string(230, 'A'), WriteStatus::Ok},
        {1, std::string(231, 'A'), WriteStatus::NameTooLong},
        {2, std::string(1000, 'A'), WriteStatus::Ok},
        {2, "FOLDER\\", WriteStatus::EmptyName},
        {0, "", WriteStatus::EmptyName},
    };
    for (const NameCase& nc : cases) {
        SCOPED_TRACE(std::to_string(nc.level) + " " + std::to_string(nc.name.size()));
        lzh::StringArchiveSink sink;
        lzh::ArchiveWriter writer(sink, WriteMethod::Lh5, nc.level);
        std::string data = "data";
        lzh::StringMemberSource source(data);
        EXPECT_EQ(writer.Add(nc.name, kTime, source), nc.expected);
        if (nc.expected != WriteStatus::Ok) continue;
        ASSERT_EQ(writer.Finish(), WriteStatus::Ok);
        std::vector<lzh_testing::DecodedMember> members;
        ASSERT_EQ(lzh_testing::DecodeAll(sink.bytes(), members), lzh::Status::End);
        EXPECT_EQ(members.at(0).header.path, nc.name);
    }
}

// Level 2 headers whose size would end in a zero byte get one byte of padding; every header
// length around 256 and 512 reads back.
TEST(EncoderRoundTrip, LevelTwoHeaderSizesAroundMultiplesOf256) {
    for (size_t length = 220; length < 240; ++length) {
        lzh::StringArchiveSink sink;
        lzh::ArchiveWriter writer(sink, WriteMethod::Lh7, 2);
        std::string data = "abcabcabcabc";
        lzh::StringMemberSource source(data);
        ASSERT_EQ(writer.Add(std::string(length, 'N'), kTime, source), WriteStatus::Ok);
        ASSERT_EQ(writer.Finish(), WriteStatus::Ok);
        std::vector<lzh_testing::DecodedMember> members;
        ASSERT_EQ(lzh_testing::DecodeAll(sink.bytes(), members), lzh::Status::End) << length;
        EXPECT_EQ(members.at(0).data, data);
    }
}

}  // namespace
