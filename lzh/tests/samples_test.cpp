// Real archives written by DOS, Amiga and Unix LHA tools, kept beside the checkout with a table
// of their expected members. Skipped when that folder is absent (a fresh clone).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lzh/core/archive_reader.h"
#include "lzh/tests/archive_testing.h"
#include "lzh/tests/sha256.h"

namespace {

using lzh_testing::ReadAll;

// Always returns at least one field, keeps empty fields between adjacent tabs, and drops carriage
// returns so a table saved with CRLF line ends splits the same.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t')
            out.emplace_back();
        else if (c != '\r')
            out.back() += c;
    }
    return out;
}

// Backslashes become slashes and ASCII letters are upper-cased, so table paths and stored paths
// match whatever separator or case either uses.
std::string Canonical(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return path;
}

TEST(RealArchives, EveryMemberDecodesToItsExpectedContent) {
    const std::string folder = LZH_SAMPLES;
    bool ok = false;
    // Columns used: 0 archive file, 3 "ok" or not, 4 member path, 5 size in bytes, 6 SHA-256; the
    // first line is a header and is skipped.
    std::string table = ReadAll(folder + "/EXPECTED.tsv", &ok);
    if (!ok) GTEST_SKIP() << "no sample archives at " << folder;
    size_t checked = 0;
    size_t start = 0;
    bool header = true;
    while (start < table.size()) {
        size_t end = table.find('\n', start);
        if (end == std::string::npos) end = table.size();
        std::string line = table.substr(start, end - start);
        start = end + 1;
        if (header || line.empty()) {
            header = false;
            continue;
        }
        std::vector<std::string> f = SplitTabs(line);
        ASSERT_EQ(f.size(), 7u) << line;
        SCOPED_TRACE(f[0] + " " + f[4]);
        std::string archive = ReadAll(folder + "/" + f[0], &ok);
        ASSERT_TRUE(ok);
        std::vector<lzh_testing::DecodedMember> members;
        lzh::Status s = lzh_testing::DecodeAll(archive, members);
        // For an "ok" row decoding must reach End; otherwise s is compared with itself and always
        // passes, and the next check demands that decoding stopped early.
        EXPECT_EQ(s, f[3] == "ok" ? lzh::Status::End : s);
        if (f[3] != "ok") {
            EXPECT_NE(s, lzh::Status::End);
            continue;
        }
        bool found = false;
        for (const auto& m : members) {
            // Every file member whose path matches is checked, so duplicates must all hold the
            // expected content.
            if (m.header.IsDirectory() || Canonical(m.header.path) != Canonical(f[4])) continue;
            found = true;
            EXPECT_EQ(m.data.size(), std::stoull(f[5]));
            EXPECT_EQ(lzh_testing::Sha256Hex(m.data), f[6]);
        }
        EXPECT_TRUE(found);
        ++checked;
    }
    // Guards against a table of only a header, which would otherwise pass with nothing checked.
    EXPECT_GT(checked, 0u);
}

}  // namespace
