// Reading a journal's text: a last line torn by a crash is ignored, damage before it refuses
// the journal.
#include <gtest/gtest.h>

#include "engine/journal_format.h"

namespace {

using namespace std::string_literals;

// Each case pairs raw journal bytes with whether ParseJournal should accept them and, only when
// accepted, how many records it should yield; the record count is not checked for refused cases.
struct ParseCase {
    const char* name;
    std::string bytes;
    bool readable;
    size_t records;
};

TEST(JournalFormat, TornLastLineIsIgnoredDamageBeforeItIsRefused) {
    // Cases holding zero bytes use the s suffix so the string keeps the zeros instead of ending at
    // the first one. A damaged line is forgiven only when nothing whole follows it: in "torn line,
    // then a cut one" the Q line is followed by a line without its end, so one record is read,
    // while the same Q before a whole line refuses the journal.
    const ParseCase cases[] = {
        {"whole", "S\t1\tC:\\A\\x\nA\tC:\\A\\y\nD\tC:\\A\\N\nC\n", true, 4},
        {"last line without its end", "S\t1\tC:\\A\\x\nA\tC:\\A", true, 1},
        {"last line torn, its end kept", "S\t1\tC:\\A\\x\nS\t\n", true, 1},
        {"last line zeros with its end", "A\tC:\\A\\x\nA\tC:\\A\0\0\0\n"s, true, 1},
        {"last record zeros", "A\tC:\\A\\x\n\0\0\0\0\n"s, true, 1},
        {"complete record torn", "A\tC:\\A\\x\nC\0\n"s, true, 1},
        {"torn line, then a cut one", "A\tC:\\A\\x\nQ\nA\tC:", true, 1},
        {"damage before the last line", "A\tC:\\A\\x\nQ\nA\tC:\\A\\y\n", false, 0},
        {"zeros before the last line", "A\tC:\\x\0\0\nA\tC:\\A\\y\n"s, false, 0},
        {"number too long before the last", "S\t1234567\tC:\\x\nA\tC:\\y\n", false, 0},
        {"empty", "", true, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<JournalRecord> records;
        EXPECT_EQ(ParseJournal(c.bytes, records), c.readable);
        if (c.readable) {
            EXPECT_EQ(records.size(), c.records);
        }
    }
}

// Round trip: the JournalLine text of each kind, joined, parses back to the same kind, saved
// number and path, including a non-ASCII path, and ending with Complete makes IsComplete true.
TEST(JournalFormat, EveryRecordReadsBackAsWritten) {
    const JournalRecord records[] = {
        {JournalRecord::SavedFile, 12, "C:\\製品\\ソフト.exe"},
        {JournalRecord::AbsentFile, 0, "C:\\A\\new.dll"},
        {JournalRecord::CreatedFolder, 0, "C:\\A\\NEW"},
        {JournalRecord::Complete, 0, ""},
    };
    std::string bytes;
    for (const JournalRecord& r : records) bytes += JournalLine(r);
    std::vector<JournalRecord> read;
    ASSERT_TRUE(ParseJournal(bytes, read));
    ASSERT_EQ(read.size(), 4u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].kind, records[i].kind);
        EXPECT_EQ(read[i].saved, records[i].saved);
        EXPECT_EQ(read[i].path, records[i].path);
    }
    EXPECT_TRUE(IsComplete(read));
}

}  // namespace
