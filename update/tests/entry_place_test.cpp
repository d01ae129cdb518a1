#include "update/entry_place.h"

#include <gtest/gtest.h>

#include "update/update_description.h"

namespace {

const char* Name(EntryPlace place) {
    switch (place) {
        case EntryPlace::Inside: return "Inside";
        case EntryPlace::Outside: return "Outside";
        case EntryPlace::MendorsOwn: return "MendorsOwn";
    }
    return "?";
}

}  // namespace

// Every subfolder that stays inside the product folder keeps working; one that leaves it or
// aims at Mendor's own files is told apart, with Shift-JIS names read whole.
TEST(EntryPlace, Subfolders) {
    const struct {
        const char* subfolder;
        EntryPlace place;
    } cases[] = {
        {"", EntryPlace::Inside},
        {"HELP\\", EntryPlace::Inside},
        {"MASTER\\21\\", EntryPlace::Inside},
        {"Doc Files", EntryPlace::Inside},
        {".\\HELP\\", EntryPlace::Inside},
        {"HELP\\\\X\\", EntryPlace::Inside},
        {"a/b/", EntryPlace::Inside},
        {"HELP\\mendor-journal\\", EntryPlace::Inside},  // only the top level is Mendor's
        {"mendor-journals\\", EntryPlace::Inside},
        {"..abc\\", EntryPlace::Inside},
        // "ソ" and "表" end in the byte of a backslash: "ソ..\" is one folder, not a climb.
        {"\x83\x5C..\\", EntryPlace::Inside},
        {"\x95\x5C\\", EntryPlace::Inside},
        {"..\\OUTSIDE\\", EntryPlace::Outside},
        {"..", EntryPlace::Outside},
        {"HELP\\..\\..\\X\\", EntryPlace::Outside},
        {"HELP/../", EntryPlace::Outside},
        {"...\\", EntryPlace::Outside},
        {".. \\", EntryPlace::Outside},
        {"\\WINDOWS\\", EntryPlace::Outside},
        {"/WINDOWS/", EntryPlace::Outside},
        {"C:\\", EntryPlace::Outside},
        {"C:TEMP\\", EntryPlace::Outside},
        {"\\\\server\\share\\", EntryPlace::Outside},
        {"\x83\x5C\\..\\..\\", EntryPlace::Outside},
        {"mendor-journal\\run\\", EntryPlace::MendorsOwn},
        {"MENDOR-JOURNAL\\", EntryPlace::MendorsOwn},
        {".\\mendor-journal", EntryPlace::MendorsOwn},
        {"mendor-journal.\\", EntryPlace::MendorsOwn},
        {"mendor-journal \\", EntryPlace::MendorsOwn},
        {"MENDOR~1\\", EntryPlace::MendorsOwn},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Name(SubfolderPlace(c.subfolder)), Name(c.place)) << c.subfolder;
}

TEST(EntryPlace, FilesWrittenIntoASubfolder) {
    const struct {
        const char* subfolder;
        const char* name;
        EntryPlace place;
    } cases[] = {
        {"", "README.TXT", EntryPlace::Inside},
        {"LOG\\", "MENDOR.LOG", EntryPlace::Inside},
        {"", "MENDOR.LOG", EntryPlace::MendorsOwn},
        {".\\", "Mendor.log.1", EntryPlace::MendorsOwn},
        {"", "Mendor.lock", EntryPlace::MendorsOwn},
        {"", "MENDOR.LOCK.", EntryPlace::MendorsOwn},
        {"", "MENDOR~1.LOC", EntryPlace::MendorsOwn},
        {"", "MENDOR.LOGX", EntryPlace::Inside},
        {"", "..", EntryPlace::Outside},
        {"", "", EntryPlace::Outside},
        {"", "A:B", EntryPlace::Outside},
        {"..\\", "README.TXT", EntryPlace::Outside},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Name(FilePlace(c.subfolder, c.name)), Name(c.place))
            << c.subfolder << " " << c.name;
}

TEST(EntryPlace, EntriesByKind) {
    const struct {
        const char* line;
        EntryPlace place;
    } cases[] = {
        {"1,1,PROG,", EntryPlace::Inside},
        // An archive's file field names the archive on the disk; its members are what it writes.
        {"1,1,MENDOR,", EntryPlace::Inside},
        {"1,1,PROG,..\\OUTSIDE\\", EntryPlace::Outside},
        {"1,0,JOURNAL.TXT,mendor-journal\\run\\", EntryPlace::MendorsOwn},
        // A plain file is copied under the last part of its file field.
        {"1,0,SUB\\MENDOR.LOG,", EntryPlace::MendorsOwn},
        {"1,0,..\\README.TXT,", EntryPlace::Inside},
        {"1,0,MENDOR.LOG,DOC\\", EntryPlace::Inside},
    };
    for (const auto& c : cases) {
        InstallEntry entry;
        ASSERT_EQ(ParseInstallEntry(c.line, entry), EntryLine::Entry) << c.line;
        EXPECT_STREQ(Name(EntryPlaceOf(entry)), Name(c.place)) << c.line;
    }
}
