// Member header fields the encoder must not bend: names that end in a double-byte character
// whose second byte is 0x5C, and times outside the range a header level holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lzh/encoder/archive_writer.h"
#include "lzh/tests/archive_testing.h"

namespace {

using lzh::WriteMethod;
using lzh::WriteStatus;

constexpr int64_t kTime = 987156000;

// Writes one lh5 member of four bytes at the given header level and decodes the whole archive. The
// header comes back only when the add, the finish and the decode all succeed and exactly one
// member is read; otherwise a default header is returned. The caller still gets the add's status,
// which is the only thing checked when a name is expected to be refused.
lzh::MemberHeader WriteAndRead(int level, const std::string& name, int64_t time,
                               WriteStatus& status) {
    lzh::StringArchiveSink sink;
    lzh::ArchiveWriter writer(sink, WriteMethod::Lh5, level);
    std::string data = "data";
    lzh::StringMemberSource source(data);
    status = writer.Add(name, time, source);
    std::vector<lzh_testing::DecodedMember> members;
    if (status == WriteStatus::Ok && writer.Finish() == WriteStatus::Ok &&
        lzh_testing::DecodeAll(sink.bytes(), members) == lzh::Status::End && members.size() == 1)
        return members[0].header;
    return lzh::MemberHeader();
}

TEST(EncoderHeaderFields, NamesEndingInASecondByteOfBackslashAreNames) {
    struct Case {
        std::string name;
        WriteStatus expected;
        std::string stored;
    } cases[] = {
        {"\x83\x5C", WriteStatus::Ok, "\x83\x5C"},                            // ソ
        {"\x95\x5C", WriteStatus::Ok, "\x95\x5C"},                            // 表
        {"DIR\\\x83\x5C\x83\x74\x83\x67", WriteStatus::Ok, "DIR\\\x83\x5C\x83\x74\x83\x67"},
        {"\x95\x5C\\", WriteStatus::EmptyName, ""},                           // 表\ is a folder
        {"\x95\x5C/", WriteStatus::EmptyName, ""},
    };
    // Every header level from 0 to 2 is tried, because each level stores the name in its own way.
    for (int level = 0; level <= 2; ++level) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(level) + " " + c.name);
            WriteStatus status;
            lzh::MemberHeader h = WriteAndRead(level, c.name, kTime, status);
            EXPECT_EQ(status, c.expected);
            // A refused name leaves WriteAndRead returning a default header, so its path is
            // compared only when the add should succeed.
            if (c.expected == WriteStatus::Ok) {
                EXPECT_EQ(h.path, c.stored);
            }
        }
    }
}

// A time below zero must come back as 0, and one above 0xFFFFFFFF as 0xFFFFFFFF. For example,
// int64_t{0xFFFFFFFF} + 1 would become 0 if only its low 32 bits were kept; the expected value is
// 0xFFFFFFFF.
TEST(EncoderHeaderFields, UnixTimesOutsideThirtyTwoBitsAreClampedNotWrapped) {
    struct Case {
        int64_t time;
        int64_t stored;
    } cases[] = {
        {kTime, kTime},
        {0, 0},
        {-1, 0},                             // 1969-12-31 23:59:59
        {-86400 * 365, 0},                   // 1969
        {0xFFFFFFFF, 0xFFFFFFFF},            // 2106-02-07 06:28:15
        {int64_t{0xFFFFFFFF} + 1, 0xFFFFFFFF},
        {int64_t{0xFFFFFFFF} * 3, 0xFFFFFFFF},
    };
    // Level 0 is left out: in the round-trip test, level 0 headers are checked by their dosTime,
    // and only levels 1 and 2 by a Unix time.
    for (int level = 1; level <= 2; ++level) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(level) + " " + std::to_string(c.time));
            WriteStatus status;
            lzh::MemberHeader h = WriteAndRead(level, "A.TXT", c.time, status);
            ASSERT_EQ(status, WriteStatus::Ok);
            EXPECT_TRUE(h.hasUnixTime);
            EXPECT_EQ(h.unixTime, c.stored);
            // HeaderUnixTime is also checked directly, so the clamped value is confirmed both from
            // the function itself and from what a reader gets back out of the written header.
            EXPECT_EQ(lzh::HeaderUnixTime(c.time), static_cast<uint32_t>(c.stored));
        }
    }
}

}  // namespace
