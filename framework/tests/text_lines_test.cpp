/*
 * Checks SplitTextLines and the streaming TextLineReader against the same text-mode cases: CR LF
 * and LF ends, a last line without an end, a CR kept unless it stands before LF, Ctrl-Z ending the
 * input, and any byte passed through unchanged. The reader is also fed in small pieces and given a
 * read error.
 */
#include "framework/text_lines.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
using Lines = std::vector<std::string>;

// Reads through the streaming reader with a tiny buffer, so that line ends and CR LF pairs fall
// across buffer boundaries.
Lines ReadInPieces(const std::string& bytes, size_t bufferSize) {
    size_t offset = 0;
    TextLineReader reader(
        [&](char* buffer, size_t size) -> long long {
            // Hands out at most size bytes a call and 0 once the input is used up, which ends the
            // reading.
            size_t n = std::min(size, bytes.size() - offset);
            std::memcpy(buffer, bytes.data() + offset, n);
            offset += n;
            return static_cast<long long>(n);
        },
        bufferSize);
    Lines lines;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    return lines;
}
}  // namespace

TEST(TextLines, TextModeRules) {
    struct Case {
        const char* name;
        std::string in;
        Lines out;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"last line without end", "a\nb", {"a", "b"}},
        {"empty input", "", {}},
        {"empty lines", "\n\r\n\n", {"", "", ""}},
        {"lone CR stays", "a\rb\n", {"a\rb"}},
        {"CR at the very end stays", "a\r", {"a\r"}},
        {"CR CR LF keeps one CR", "a\r\r\n", {"a\r"}},
        {"Ctrl-Z ends the input", std::string("a\nb\x1A" "c\nd\n"), {"a", "b"}},
        {"Ctrl-Z after a line end", std::string("a\n\x1A\n"), {"a"}},
        {"bytes are bytes", std::string("\x83\x5C\n\x00x\n", 6), {"\x83\x5C", std::string("\0x", 2)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitTextLines(c.in), c.out) << c.name;
        // Buffers of 1, 2 and 3 bytes put the CR and LF of a pair, and a line's end, into separate
        // reads.
        for (size_t size : {1u, 2u, 3u}) {
            EXPECT_EQ(ReadInPieces(c.in, size), c.out) << c.name << " buffer " << size;
        }
    }
}

TEST(TextLines, LongLineIsWhole) {
    std::string longLine(200000, 'x');
    // 200000 bytes take about 49 reads of 4096, so the reader must grow the line across all of
    // them.
    Lines lines = ReadInPieces(longLine + "\r\nend", 4096);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longLine);
    EXPECT_EQ(lines[1], "end");
}

TEST(TextLines, ReadErrorEndsAndIsReported) {
    int calls = 0;
    TextLineReader reader([&](char* buffer, size_t) -> long long {
        // The first read gives "a\nb"; every later one reports an error with -1.
        if (calls++ == 0) {
            std::memcpy(buffer, "a\nb", 3);
            return 3;
        }
        return -1;
    });
    std::string line;
    EXPECT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "a");
    // This read meets the error; only Failed is checked, not the return value.
    reader.ReadLine(line);
    EXPECT_TRUE(reader.Failed());
}
