#include "update/update_description.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// info.txt with the 41 positional lines named after their line numbers, then the given entry
// lines, with the given line end.
std::string DescriptionText(const std::vector<std::string>& entries, const char* eol = "\r\n") {
    std::string text;
    for (int i = 1; i <= 41; ++i) text += "L" + std::to_string(i) + eol;
    for (const std::string& e : entries) text += e + eol;
    return text;
}

}  // namespace

TEST(UpdateDescription, PositionalLinesFillTheirMembers) {
    UpdateRecord r = ParseUpdateDescriptionBytes(DescriptionText({}));
    EXPECT_EQ(r.m_strUninstallKey[0], "L1");
    EXPECT_EQ(r.m_strUninstallKey[14], "L15");
    EXPECT_EQ(r.m_strDestFolder, "L16");
    EXPECT_EQ(r.m_strReserved, "L17");
    EXPECT_EQ(r.m_strMasterAdjust, "L18");
    EXPECT_EQ(r.m_strSettingsFile, "L19");
    EXPECT_EQ(r.m_strDigitizer, "L20");
    EXPECT_EQ(r.m_strViewPicture, "L21");
    EXPECT_EQ(r.m_strNoticePicture, "L22");
    EXPECT_EQ(r.m_strFolderPicture, "L23");
    EXPECT_EQ(r.m_strConfirmPicture, "L24");
    EXPECT_EQ(r.m_strNoticeText, "L25");
    EXPECT_EQ(r.m_strFolderText, "L26");
    EXPECT_EQ(r.m_strSystemKeyword[0], "L27");
    EXPECT_EQ(r.m_strSystemKeyword[14], "L41");
    // Exactly 41 lines: no install entry.
    EXPECT_EQ(r.EntryCount(), 0);
    EXPECT_FALSE(r.m_bTooManyEntries);
}

TEST(UpdateDescription, ShortFileLeavesLaterMembersEmpty) {
    UpdateRecord r = ParseUpdateDescriptionBytes("Title\n\n\nx");
    EXPECT_EQ(r.m_strUninstallKey[0], "Title");
    EXPECT_EQ(r.m_strUninstallKey[1], "");
    EXPECT_EQ(r.m_strUninstallKey[3], "x");
    EXPECT_EQ(r.m_strDestFolder, "");
    EXPECT_EQ(r.EntryCount(), 0);
}

// Fewer than the 41 positional lines marks the record; 41 lines, with or without entries and
// with or without a line end after the last, do not.
TEST(UpdateDescription, FewerThanTheFortyOnePositionalLinesAreMarked) {
    const std::string whole = DescriptionText({"1,0,A.TXT,"});
    struct Case {
        std::string text;
        bool missing;
    } cases[] = {
        {"", true},
        {"Title\r\n", true},
        {DescriptionText({}).substr(0, DescriptionText({}).find("L30")), true},  // 29 lines
        {DescriptionText({}).substr(0, DescriptionText({}).find("L41")), true},  // 40 lines
        {DescriptionText({}), false},
        {DescriptionText({}).substr(0, DescriptionText({}).size() - 2), false},  // no last CR LF
        {whole, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        const UpdateRecord r = ParseUpdateDescriptionBytes(c.text);
        EXPECT_EQ(r.m_bMissingLines, c.missing);
        EXPECT_FALSE(r.m_bReadFailed);
    }
    EXPECT_EQ(ParseUpdateDescriptionBytes(whole).EntryCount(), 1);
}

TEST(InstallEntry, LinesAndTheirFields) {
    const std::string longName(40, 'n');
    struct Case {
        std::string line;
        EntryLine parsed;
        int disk, kind;
        std::string file, subfolder;
    } cases[] = {
        {"3,1,data3,prog", EntryLine::Entry, 3, 1, "DATA3", "prog"},
        {"1,0,readme.txt,Doc Files", EntryLine::Entry, 1, 0, "README.TXT", "Doc Files"},
        // Double-byte characters keep their bytes; "ソ" ends in a backslash byte.
        {"2,0,\x83\x5C" "file.dat,\x89\xB9\x90\xBA", EntryLine::Entry, 2, 0, "\x83\x5C" "FILE.DAT", "\x89\xB9\x90\xBA"},
        // No subfolder: the target folder itself.
        {"1,1,DATA,", EntryLine::Entry, 1, 1, "DATA", ""},
        {"1,1,DATA", EntryLine::Entry, 1, 1, "DATA", ""},
        // The fourth field ends at the next comma.
        {"2,1,a,b,c", EntryLine::Entry, 2, 1, "A", "b"},
        {" 2,x1,f,s", EntryLine::Entry, 2, 0, "F", "s"},
        // A field of any length is kept whole, never cut.
        {"1,1," + longName + "," + longName, EntryLine::Entry, 1, 1, std::string(40, 'N'), longName},
        // Disk and kind as atoi reads them, up to the largest number they may have.
        {"999,998,f", EntryLine::Entry, 999, 998, "F", ""},
        {"2x,1y,f", EntryLine::Entry, 2, 1, "F", ""},
        // Numbers no disk or kind can be refuse the update, however long they are.
        {"1000,1,f", EntryLine::BadNumber, 0, 0, "", ""},
        {"1,-1,f", EntryLine::BadNumber, 0, 0, "", ""},
        {"-1,1,f", EntryLine::BadNumber, 0, 0, "", ""},
        {"99999999999999999999999,1,f", EntryLine::BadNumber, 0, 0, "", ""},
        {"1,4294967297,f", EntryLine::BadNumber, 0, 0, "", ""},
        // No file name: no entry.
        {"", EntryLine::NoEntry, 0, 0, "", ""},
        {"1,1", EntryLine::NoEntry, 0, 0, "", ""},
        {"1,1,", EntryLine::NoEntry, 0, 0, "", ""},
        {"1,,DATA,prog", EntryLine::NoEntry, 0, 0, "", ""},
        {",1,DATA,prog", EntryLine::NoEntry, 0, 0, "", ""},
        {",,,", EntryLine::NoEntry, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        InstallEntry e;
        ASSERT_EQ(ParseInstallEntry(c.line, e), c.parsed) << c.line;
        if (c.parsed != EntryLine::Entry) continue;
        EXPECT_EQ(e.nDisk, c.disk) << c.line;
        EXPECT_EQ(e.nKind, c.kind) << c.line;
        EXPECT_EQ(e.strFile.str(), c.file) << c.line;
        EXPECT_EQ(e.strSubfolder.str(), c.subfolder) << c.line;
    }
}

TEST(UpdateDescription, LinesWithoutFileNameAreNoEntries) {
    UpdateRecord r =
        ParseUpdateDescriptionBytes(DescriptionText({"1,1,DATA1,prog", "", "2,0", "2,0,B.TXT,x", ""}));
    ASSERT_EQ(r.EntryCount(), 2);
    EXPECT_EQ(r.m_entries[0].strFile, "DATA1");
    EXPECT_EQ(r.m_entries[1].strFile, "B.TXT");
}

TEST(UpdateDescription, BadNumberNamesTheFirstSuchLine) {
    UpdateRecord sound = ParseUpdateDescriptionBytes(DescriptionText({"1,1,A", "2,0,B"}));
    EXPECT_EQ(sound.m_nBadEntryLine, 0);
    // Entry lines start at line 42; the blank line 43 is no entry but still a line.
    UpdateRecord bad = ParseUpdateDescriptionBytes(
        DescriptionText({"1,1,A", "", "2,0,B", "70000,1,C", "1,1000,D"}));
    EXPECT_EQ(bad.m_nBadEntryLine, 45);
}

// An entry that would write outside the product folder or over Mendor's own files refuses the
// update, naming its line; entries inside keep their lines.
TEST(UpdateDescription, EntryOutsideTheFolderNamesItsLine) {
    const struct {
        std::vector<std::string> entries;
        int badLine;
    } cases[] = {
        {{"1,1,A,HELP\\", "1,0,B.TXT,"}, 0},
        {{"1,1,A,", "1,1,B,..\\OUTSIDE\\"}, 43},
        {{"1,0,B.TXT,C:\\", "1,1,A,\\WINDOWS\\"}, 42},
        {{"1,1,A,", "", "1,0,JOURNAL.TXT,mendor-journal\\run\\"}, 44},
        {{"1,0,MENDOR.LOG,", "1000,1,C"}, 42},
        {{"1,1,A,\\\\server\\share\\"}, 42},
    };
    for (const auto& c : cases) {
        const UpdateRecord r = ParseUpdateDescriptionBytes(DescriptionText(c.entries));
        EXPECT_EQ(r.m_nBadEntryLine, c.badLine) << c.entries.back();
        if (c.badLine == 0) {
            ASSERT_EQ(r.EntryCount(), 2);
            EXPECT_EQ(r.m_entries[1].nLine, 43);
        }
    }
}

namespace {

// A reader whose source fails after the given bytes, as a disk with a bad sector does.
UpdateRecord ReadWithFailureAfter(const std::string& bytes, size_t good) {
    size_t offset = 0;
    TextLineReader reader(
        [&](char* buffer, size_t size) -> long long {
            if (offset == good) return -1;
            const size_t n = std::min(size, good - offset);
            std::copy(bytes.data() + offset, bytes.data() + offset + n, buffer);
            offset += n;
            return static_cast<long long>(n);
        },
        16);
    UpdateRecord record;
    ReadUpdateDescription(reader, record);
    return record;
}

}  // namespace

TEST(UpdateDescription, ReadErrorMarksTheRecordUnreadable) {
    const std::string text = DescriptionText({"1,1,DATA,prog", "2,1,DATA2,prog"});
    // Cut inside the last line: what was read would be the entry "2,1,DA".
    UpdateRecord cut = ReadWithFailureAfter(text, text.size() - 10);
    EXPECT_TRUE(cut.m_bReadFailed);
    // Cut inside the positional lines.
    EXPECT_TRUE(ReadWithFailureAfter(text, 20).m_bReadFailed);
    // Read whole: sound.
    UpdateRecord whole = ParseUpdateDescriptionBytes(text);
    EXPECT_FALSE(whole.m_bReadFailed);
    EXPECT_EQ(whole.EntryCount(), 2);
}

TEST(UpdateDescription, AtMostOneHundredEntries) {
    struct Case {
        int entries;
        int blankLines;
        int stored;
        bool tooMany;
    } cases[] = {{100, 0, 100, false}, {100, 5, 100, false}, {101, 0, 100, true}, {250, 0, 100, true}};
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (int i = 0; i < c.blankLines; ++i) lines.push_back("");
        for (int i = 0; i < c.entries; ++i) lines.push_back("1,0,F" + std::to_string(i) + ",s");
        UpdateRecord r = ParseUpdateDescriptionBytes(DescriptionText(lines));
        EXPECT_EQ(r.EntryCount(), c.stored) << c.entries;
        EXPECT_EQ(r.m_bTooManyEntries, c.tooMany) << c.entries;
        EXPECT_EQ(r.m_entries.back().strFile, "F" + std::to_string(c.stored - 1));
    }
}

TEST(UpdateDescription, LineEndsAndCtrlZ) {
    std::vector<std::string> entries = {"1,1,A,x", "2,0,B,y"};
    UpdateRecord crlf = ParseUpdateDescriptionBytes(DescriptionText(entries, "\r\n"));
    UpdateRecord lf = ParseUpdateDescriptionBytes(DescriptionText(entries, "\n"));
    ASSERT_EQ(crlf.EntryCount(), 2);
    ASSERT_EQ(lf.EntryCount(), 2);
    EXPECT_EQ(lf.m_entries[1].strSubfolder, "y");
    EXPECT_EQ(crlf.m_entries[1].strSubfolder, "y");
    EXPECT_EQ(lf.m_strSystemKeyword[14], "L41");

    // Nothing after a Ctrl-Z is read.
    UpdateRecord z = ParseUpdateDescriptionBytes(DescriptionText({"1,1,A,x"}) + "\x1A" "2,0,B,y\r\n");
    EXPECT_EQ(z.EntryCount(), 1);
    // A last line without a line end is still an entry.
    UpdateRecord last = ParseUpdateDescriptionBytes(DescriptionText({}) + "1,1,A,x");
    EXPECT_EQ(last.EntryCount(), 1);
}

TEST(TabRule, PairsBecomeLineBreaks) {
    std::string many;
    for (int i = 0; i < 101; ++i) many += "x\t\t";
    std::string manyAfter;
    for (int i = 0; i < 100; ++i) manyAfter += "x\r\n";
    manyAfter += "x\t\t";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a\t\tb", "a\r\nb"},
        {"a\txb", "a\r\nb"},
        {"no tabs", "no tabs"},
        {"a\t\tb\t\tc", "a\r\nb\r\nc"},
        {"end\t", "end\r\n"},
        {many, manyAfter},
    };
    for (const Case& c : cases) {
        CString s(c.in);
        ConvertTabs(s);
        EXPECT_EQ(s.str(), c.out) << c.in;
    }
}

TEST(TabRule, AppliedToNoticeAndFolderTextsOnly) {
    std::string text;
    for (int i = 1; i <= 41; ++i) text += (i >= 24 && i <= 27 ? "a\t\tb" : "L") + std::string("\r\n");
    UpdateRecord r = ParseUpdateDescriptionBytes(text);
    EXPECT_EQ(r.m_strNoticeText, "a\r\nb");
    EXPECT_EQ(r.m_strFolderText, "a\r\nb");
    EXPECT_EQ(r.m_strConfirmPicture, "a\t\tb");
    EXPECT_EQ(r.m_strSystemKeyword[0], "a\t\tb");
}
