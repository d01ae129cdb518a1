// The record stream: text-mode records in, converted records with CR LF out, whatever the
// chunks the input arrives in.
#include <gtest/gtest.h>

#include <string>

#include "framework/text_lines.h"
#include "masters/record_stream.h"

namespace {

// Feeds the input in chunks of `chunk` bytes and stops reading at a Ctrl-Z, as a file reader.
std::string Convert(const std::string& input, RecordRule rule, size_t chunk) {
    RecordConverter converter(rule);
    std::string out;
    for (size_t at = 0; at < input.size(); at += chunk) {
        if (!converter.Feed(input.data() + at, std::min(chunk, input.size() - at), out)) break;
    }
    converter.Finish(out);
    return out;
}

const size_t kChunks[] = {1, 2, 3, 7, 8, 9, 64, 1 << 20};

TEST(RecordConverter, TextModeLinesInCrLfOut) {
    const std::string longType = std::string(13, 'x') + "A" + std::string(200000, 'y');
    struct Case {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"LF in", "a\nb\n", "a\r\nb\r\n"},
        {"CR LF in", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"last line without end", "a\nb", "a\r\nb\r\n"},
        {"empty input", "", ""},
        {"empty lines kept", "\n\r\n\n", "\r\n\r\n\r\n"},
        {"lone CR stays", "a\rb\nc\r", "a\rb\r\nc\r\r\n"},
        {"only the CR right before LF is line end", "a\r\r\n", "a\r\r\n"},
        {"Ctrl-Z ends the input", "a\nb\x1a" "c\nd\n", "a\r\nb\r\n"},
        {"Ctrl-Z right after a line end", "a\r\n\x1a\r\n", "a\r\n"},
        {"Ctrl-Z first", "\x1a" "a\n", ""},
        {"NUL bytes are data", std::string("a\0b\n", 4), std::string("a\0b\r\n", 5)},
        {"long record", longType, std::string(13, 'x') + "Z" + std::string(200000, 'y') + "\r\n"},
        {"records converted each by itself",
         "0123456789abcA\n0123456789abcB\r\n0123456789abcC",
         "0123456789abcZ\r\n0123456789abcZ\r\n0123456789abcC\r\n"},
    };
    for (auto& c : cases) {
        for (size_t chunk : kChunks) {
            EXPECT_EQ(Convert(c.in, ApplyTypeRule, chunk), c.out) << c.what << ", chunk " << chunk;
        }
    }
}

// The framework's text-mode line reader is the reference for where records begin and end.
TEST(RecordConverter, AgreesWithTheTextModeLineReader) {
    const char alphabet[] = {'a', 'A', 'B', '\r', '\n', '\n', 0x1a, '4', '0', '1', '7', '\x82'};
    unsigned seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string input;
        size_t length = seed % 400;
        for (size_t i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Mostly letters, so records get long enough for the rules to look at them.
            unsigned pick = (seed >> 16) % 60;
            input += pick < sizeof alphabet ? alphabet[pick] : static_cast<char>('c' + pick % 20);
        }
        std::string expected;
        for (const std::string& line : SplitTextLines(input)) {
            ApplyTypeRule(line.data(), line.size(), expected);
            expected += "\r\n";
        }
        for (size_t chunk : kChunks) {
            ASSERT_EQ(Convert(input, ApplyTypeRule, chunk), expected)
                << "round " << round << ", chunk " << chunk;
        }
    }
}

TEST(FindLineEndOrCtrlZ, FindsTheFirstAtEveryOffset) {
    for (size_t length = 0; length < 20; ++length) {
        for (size_t at = 0; at <= length; ++at) {
            for (char mark : {'\n', '\x1a'}) {
                std::string text(length, '\x8a');  // a byte with the high bit set
                if (at < length) text[at] = mark;
                if (at + 1 < length) text[at + 1] = mark == '\n' ? '\x1a' : '\n';
                const char* found = FindLineEndOrCtrlZ(text.data(), text.data() + length);
                EXPECT_EQ(static_cast<size_t>(found - text.data()), at)
                    << "length " << length << ", at " << at;
            }
        }
    }
}

}  // namespace
