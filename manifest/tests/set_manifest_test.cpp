/*
 * Checks the manifest reader and writer together: a round trip through WriteManifest and
 * ReadManifest, acceptance of bare line feeds and upper-case hash digits, a table of malformed
 * texts each with the error and 1-based line expected, and name collisions limited to one disk.
 * Manifest and File build texts around a fixed header, set id, title and two disks, so each case
 * differs from a good manifest only in what it tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "manifest/set_manifest.h"

namespace {

using manifest::ReadError;

// 64 digits is the hash length the reader demands and 32 the set id length; both are already
// lower-case.
const std::string kHash(64, 'a');
const std::string kId = "0123456789abcdef0123456789abcdef";

// A good manifest of two disks, with the lines given in place of the file records.
std::string Manifest(const std::string& files, const std::string& head = "MENDOR-SET 1\r\n") {
    return head + "set " + kId + "\r\ntitle ベモラ5 アップデート\r\ndisks 2\r\n" + files + "end\r\n";
}

std::string File(const std::string& fields) { return "file " + fields + "\r\n"; }

// The manifest read into is discarded; the refusal cases check only the returned error and line.
manifest::ReadResult Read(const std::string& text) {
    manifest::SetManifest read;
    return manifest::ReadManifest(text.data(), text.size(), read);
}

TEST(SetManifest, WrittenAndReadBack) {
    manifest::SetManifest set;
    set.setId = kId;
    set.title = "ベモラ5 アップデート";
    set.diskCount = 2;
    set.hasSequence = true;
    // The largest 64-bit sequence, and below it a size equal to kMaxFileSize, so both upper limits
    // must pass through writer and reader unchanged.
    set.sequence = 18446744073709551615ull;
    set.files = {{1, "info.txt", 1234, kHash},
                 {2, "ソフト 表.lzh", 0, std::string(64, 'f')},
                 {2, "info.txt", 4294967295ull, std::string(64, '0')}};
    const std::string text = manifest::WriteManifest(set);
    EXPECT_EQ(text.substr(0, 14), "MENDOR-SET 1\r\n");
    manifest::SetManifest read;
    // ASSERT stops the test here, since the checks below index read.files.
    ASSERT_TRUE(manifest::ReadManifest(text.data(), text.size(), read).Ok());
    EXPECT_EQ(read.setId, kId);
    EXPECT_EQ(read.title, set.title);
    EXPECT_EQ(read.diskCount, 2);
    EXPECT_TRUE(read.hasSequence);
    EXPECT_EQ(read.sequence, set.sequence);
    ASSERT_EQ(read.files.size(), 3u);
    EXPECT_EQ(read.files[1].name, "ソフト 表.lzh");
    EXPECT_EQ(read.files[2].size, 4294967295ull);
    // Writing the read manifest gives the very same bytes, so the reader keeps record order and
    // every field.
    EXPECT_EQ(manifest::WriteManifest(read), text);
    // Found in any case of its ASCII letters, on its own disk only.
    ASSERT_NE(read.Find(2, "INFO.TXT"), nullptr);
    EXPECT_EQ(read.Find(2, "INFO.TXT")->size, 4294967295ull);
    // That name is listed only for disk 2, so disk 1 finds nothing despite the case-blind match.
    EXPECT_EQ(read.Find(1, "ソフト 表.LZH"), nullptr);
    EXPECT_NE(read.Find(2, "ソフト 表.LZH"), nullptr);
}

TEST(SetManifest, LineFeedsAloneAndUpperCaseHexAreRead) {
    std::string text = Manifest(File("1 5 " + std::string(64, 'A') + " a.txt"));
    std::string lf;
    // Drops every CR, so each line ends in LF alone.
    for (char ch : text)
        if (ch != '\r') lf += ch;
    manifest::SetManifest read;
    ASSERT_TRUE(manifest::ReadManifest(lf.data(), lf.size(), read).Ok());
    // Upper-case hash digits are stored in lower case.
    EXPECT_EQ(read.files[0].sha256, std::string(64, 'a'));
    EXPECT_FALSE(read.hasSequence);
}

struct BadCase {
    const char* what;
    std::string text;
    ReadError error;
    int line;
};

TEST(SetManifest, RefusesBadInput) {
    const std::string good = Manifest(File("1 5 " + kHash + " a.txt"));
    const BadCase cases[] = {
        {"empty", "", ReadError::NotManifest, 1},
        {"no header", "set " + kId + "\r\n", ReadError::NotManifest, 1},
        {"unknown version", Manifest("", "MENDOR-SET 2\r\n"), ReadError::UnknownVersion, 1},
        {"huge version", Manifest("", "MENDOR-SET 99999999999999999999999\r\n"),
         ReadError::UnknownVersion, 1},
        {"version 0", Manifest("", "MENDOR-SET 0\r\n"), ReadError::UnknownVersion, 1},
        {"header cut short", "MENDOR-SET 1", ReadError::Truncated, 1},
        {"no end", good.substr(0, good.size() - 5), ReadError::Truncated, 6},
        {"last line cut", good.substr(0, good.size() - 2), ReadError::Truncated, 6},
        {"file line cut", good.substr(0, good.find("a.txt")), ReadError::Truncated, 5},
        {"file line without name", Manifest(File("1 5 " + kHash)), ReadError::BadRecord, 5},
        {"set id short", Manifest("", "MENDOR-SET 1\r\n").replace(18, 1, ""),
         ReadError::BadSetId, 2},
        {"hash short", Manifest(File("1 5 " + kHash.substr(1) + " a.txt")), ReadError::BadHash, 5},
        {"hash long", Manifest(File("1 5 " + kHash + "a a.txt")), ReadError::BadHash, 5},
        {"hash not hex", Manifest(File("1 5 " + std::string(63, 'a') + "g a.txt")),
         ReadError::BadHash, 5},
        {"size over 4 GB", Manifest(File("1 4294967296 " + kHash + " a.txt")),
         ReadError::BadNumber, 5},
        {"size of 30 digits", Manifest(File("1 999999999999999999999999999999 " + kHash + " a.txt")),
         ReadError::BadNumber, 5},
        {"size negative", Manifest(File("1 -5 " + kHash + " a.txt")), ReadError::BadNumber, 5},
        {"size with leading zero", Manifest(File("1 05 " + kHash + " a.txt")),
         ReadError::BadNumber, 5},
        {"sequence over 64 bits", Manifest("sequence 18446744073709551616\r\n"),
         ReadError::BadNumber, 5},
        {"disk 0", Manifest(File("0 5 " + kHash + " a.txt")), ReadError::BadDisk, 5},
        {"disk past the count", Manifest(File("3 5 " + kHash + " a.txt")), ReadError::BadDisk, 5},
        {"duplicate name", Manifest(File("1 5 " + kHash + " a.txt") + File("1 6 " + kHash + " A.TXT")),
         ReadError::DuplicateName, 6},
        {"name with a folder", Manifest(File("1 5 " + kHash + " sub\\a.txt")), ReadError::BadName, 5},
        {"name with a slash", Manifest(File("1 5 " + kHash + " sub/a.txt")), ReadError::BadName, 5},
        {"name with a drive", Manifest(File("1 5 " + kHash + " A:a.txt")), ReadError::BadName, 5},
        {"name ..", Manifest(File("1 5 " + kHash + " ..")), ReadError::BadName, 5},
        {"name with a tab", Manifest(File("1 5 " + kHash + " a\t.txt")), ReadError::BadName, 5},
        {"name cut in a character", Manifest(File("1 5 " + kHash + " a\x83")), ReadError::BadName, 5},
        {"the manifest itself", Manifest(File("1 5 " + kHash + " mendor.set")), ReadError::BadName, 5},
        {"name too long", Manifest(File("1 5 " + kHash + " " + std::string(256, 'a'))),
         ReadError::BadName, 5},
        {"sequence after a file", Manifest(File("1 5 " + kHash + " a.txt") + "sequence 1\r\n"),
         ReadError::BadRecord, 6},
        {"disks 0", "MENDOR-SET 1\r\nset " + kId + "\r\ntitle t\r\ndisks 0\r\nend\r\n",
         ReadError::BadNumber, 4},
        {"disks 1000", "MENDOR-SET 1\r\nset " + kId + "\r\ntitle t\r\ndisks 1000\r\nend\r\n",
         ReadError::BadNumber, 4},
        {"records out of order", "MENDOR-SET 1\r\ntitle t\r\nset " + kId + "\r\n",
         ReadError::BadRecord, 2},
        {"line after end", good + "file 1 5 " + kHash + " b.txt\r\n", ReadError::TrailingData, 7},
        {"bytes after end", good + "x", ReadError::TrailingData, 7},
    };
    for (const BadCase& c : cases) {
        const manifest::ReadResult result = Read(c.text);
        EXPECT_EQ(result.error, c.error) << c.what;
        // Error and line are checked per case with its what attached, since a failure inside the
        // loop would otherwise not say which case it was.
        EXPECT_EQ(result.line, c.line) << c.what;
    }
    // The unaltered text must read, so each refusal above comes from its one change alone.
    EXPECT_TRUE(Read(good).Ok());
}

TEST(SetManifest, NamesOfOneDiskOnlyCollide) {
    // The same name on two disks (info.txt is on each) is no duplicate; a double-byte character
    // whose second byte is that of "\" (ソ) is part of the name, and one whose second byte is
    // that of a letter (ア 83 41, ヂ 83 61) is not folded into another.
    const std::string text = Manifest(File("1 5 " + kHash + " info.txt") +
                                      File("2 5 " + kHash + " INFO.TXT") +
                                      File("1 5 " + kHash + " ソ.txt") +
                                      File("1 5 " + kHash + " ア.txt") +
                                      File("1 5 " + kHash + " ヂ.txt"));
    // All five records must read: a DuplicateName or BadName here would mean names were compared
    // across disks or a second byte was taken as a separator or a letter.
    EXPECT_TRUE(Read(text).Ok());
}

}  // namespace
