// Progress reported by an extraction through the command interface: every file member before
// its data and after each block written, with the archive position that a progress bar follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lzh/archive_command.h"
#include "lzh/tests/archive_testing.h"
#include "lzh/tests/temp_folder.h"
#include "lzh/tests/test_encoder.h"

namespace {

using lzh_testing::MakeArchive;
using lzh_testing::MakeEncodedMember;

struct Report {
    std::string member;
    unsigned long long memberDone, memberSize, archiveDone, archiveSize, placed, placeTotal;
};

void Record(void* context, const LzhProgress* p) {
    static_cast<std::vector<Report>*>(context)->push_back({p->member, p->memberDone, p->memberSize,
                                                           p->archiveDone, p->archiveSize,
                                                           p->placed, p->placeTotal});
}

// The reports of members being written, without those of moving them into place.
std::vector<Report> Written(const std::vector<Report>& reports) {
    std::vector<Report> written;
    for (const Report& r : reports)
        if (r.placeTotal == 0) written.push_back(r);
    return written;
}

// Data that no block boundary divides evenly.
std::string Pattern(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7919) >> 5);
    return s;
}

int ExtractWithProgress(const std::string& archive, const std::string& folder,
                        std::vector<Report>& reports) {
    const std::string command = "e \"" + archive + "\" \"" + folder + "\"";
    char output[256];
    return LzhCommandWithProgress(nullptr, command.c_str(), output, sizeof output, Record,
                                  &reports);
}

TEST(ExtractProgress, EveryMemberAndBlockWithTheArchivePosition) {
    lzh_testing::TestMember folder;
    folder.method = "-lhd-";
    folder.level = 2;
    folder.directory = "SUB";
    const std::string big = Pattern(600000);  // three blocks of output
    const std::string archive =
        MakeArchive({MakeEncodedMember("-lh0-", 1, "BIG.DAT", big), lzh_testing::MakeMember(folder),
                     MakeEncodedMember("-lh1-", 0, "SMALL.TXT", "small text, small text"),
                     MakeEncodedMember("-lh0-", 2, "EMPTY.TXT", "")});
    lzh_testing::TempFolder temp;
    ASSERT_TRUE(lzh_testing::WriteFile(temp.path() + "P.lzh", archive));
    std::vector<Report> all;
    ASSERT_EQ(ExtractWithProgress(temp.path() + "P.lzh", temp.path(), all), 0);
    const std::vector<Report> reports = Written(all);

    ASSERT_FALSE(reports.empty());
    std::vector<std::string> started;
    unsigned long long lastPosition = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        const Report& r = reports[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.archiveSize, archive.size());
        EXPECT_GE(r.archiveDone, lastPosition);
        EXPECT_LE(r.memberDone, r.memberSize);
        lastPosition = r.archiveDone;
        if (r.memberDone == 0) started.push_back(r.member);
        // A member's last report has all its bytes.
        if (i + 1 == reports.size() || reports[i + 1].memberDone == 0) {
            EXPECT_EQ(r.memberDone, r.memberSize) << r.member;
        }
    }
    EXPECT_EQ(started, (std::vector<std::string>{"BIG.DAT", "SMALL.TXT", "EMPTY.TXT"}));
    EXPECT_EQ(reports.front().memberSize, big.size());
    EXPECT_GE(reports.size(), 3u + 3u);  // the big member's start and its three blocks, two more
    // The last member's data ends just before the archive's end byte.
    EXPECT_EQ(reports.back().archiveDone + 1, archive.size());
    EXPECT_EQ(lzh_testing::ReadAll(temp.path() + "BIG.DAT", nullptr), big);
}

// After the last member is decoded, the library moves every member from its temporary name into
// place: each move is reported before it is made, then once more when all are in place, while
// the archive position stays at its end.
TEST(ExtractProgress, MovingTheMembersIntoPlaceIsReported) {
    const std::vector<std::string> names = {"A.DAT", "B.DAT", "C.DAT"};
    std::vector<std::string> members;
    for (const std::string& name : names)
        members.push_back(MakeEncodedMember("-lh0-", 2, name, Pattern(70000) + name));
    const std::string archive = MakeArchive(members);
    lzh_testing::TempFolder temp;
    ASSERT_TRUE(lzh_testing::WriteFile(temp.path() + "M.lzh", archive));
    const std::string out = temp.path() + "out";
    ASSERT_TRUE(lzh_testing::MakeFolder(out));
    std::vector<Report> reports;
    ASSERT_EQ(ExtractWithProgress(temp.path() + "M.lzh", out, reports), 0);

    size_t firstPlacing = 0;
    while (firstPlacing < reports.size() && reports[firstPlacing].placeTotal == 0) ++firstPlacing;
    ASSERT_EQ(reports.size() - firstPlacing, names.size() + 1);
    for (size_t i = firstPlacing; i < reports.size(); ++i) {
        const Report& r = reports[i];
        const size_t n = i - firstPlacing;
        SCOPED_TRACE(n);
        EXPECT_EQ(r.placeTotal, names.size());
        EXPECT_EQ(r.placed, n);
        EXPECT_EQ(r.member, names[n < names.size() ? n : names.size() - 1]);
        EXPECT_EQ(r.archiveDone + 1, archive.size());
    }
    for (const std::string& name : names)
        EXPECT_EQ(lzh_testing::ReadAll(out + lzh_testing::kSeparator + name, nullptr),
                  Pattern(70000) + name);
}

TEST(ExtractProgress, FailedMemberIsReportedAndNothingIsWritten) {
    std::string member = MakeEncodedMember("-lh0-", 1, "BAD.DAT", Pattern(300000));
    member[member.size() - 10] ^= 0x55;  // the CRC no longer matches
    lzh_testing::TempFolder temp;
    ASSERT_TRUE(lzh_testing::WriteFile(temp.path() + "F.lzh", MakeArchive({member})));
    const std::string out = temp.path() + "out";
    ASSERT_TRUE(lzh_testing::MakeFolder(out));
    std::vector<Report> reports;
    EXPECT_NE(ExtractWithProgress(temp.path() + "F.lzh", out, reports), 0);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().member, "BAD.DAT");
    EXPECT_TRUE(lzh_testing::Snapshot(out + lzh_testing::kSeparator).empty());
}

}  // namespace
