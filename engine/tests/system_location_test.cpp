/*
 * Table-driven tests for finding a product's settings file, checking its menu files, identifying
 * its system from the settings and splitting paths. Each case builds its own TempDir of ini files
 * with WriteLines, calls the function, and uses SCOPED_TRACE to name the case on failure. Several
 * calls take the folder by reference and are also checked for how they rewrite it.
 */
#include "engine/system_location.h"

#include <gtest/gtest.h>

#include "engine/path_parts.h"
#include "engine/tests/engine_test_support.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

// expected is the return value: 1 when found, 0 when not. targetAfter is the folder the call
// leaves behind.
struct LocateCase {
    const char* destination;  // below the temporary folder
    const char* name;
    int expected;
    const char* targetAfter;  // below the temporary folder, when found
};

TEST(LocateSettingsFile, FolderFormsAndNames) {
    TempDir root;
    ASSERT_TRUE(WriteLines(root / "APP\\vemora1.ini", {"[SYSTEM]"}));
    ASSERT_TRUE(WriteLines(root / "APP\\piroset1.ini", {"[SYSTEM]"}));
    // A folder given without a backslash comes back with one; a name absent from the folder, or a
    // folder that does not exist, gives 0.
    const LocateCase cases[] = {
        {"APP\\", "vemora1.ini", 1, "APP\\"},     {"APP", "vemora1.ini", 1, "APP\\"},
        {"APP", "piroset1.ini", 1, "APP\\"},      {"APP\\", "silvok1.ini", 0, nullptr},
        {"NOWHERE\\", "vemora1.ini", 0, nullptr},
    };
    for (const LocateCase& c : cases) {
        SCOPED_TRACE(std::string(c.destination) + " + " + c.name);
        CString folder = (root / c.destination).c_str();
        EXPECT_EQ(LocateSettingsFile(folder, c.name), c.expected);
        if (c.targetAfter) {
            EXPECT_EQ(folder.str(), root / c.targetAfter);
        }
    }
}

TEST(LocateWithNameRule, NullTriesVemoraThenPirosetFromTheConfirmedFolder) {
    TempDir root;
    ASSERT_TRUE(WriteLines(root / "PIRO\\piroset1.ini", {"[SYSTEM]"}));
    ASSERT_TRUE(WriteLines(root / "BOTH\\piroset1.ini", {"[SYSTEM]"}));
    ASSERT_TRUE(WriteLines(root / "BOTH\\vemora1.ini", {"[SYSTEM]"}));
    ASSERT_TRUE(WriteLines(root / "OWN\\product.ini", {"[SYSTEM]"}));

    SettingsLocation found;
    // With "NULL", vemora1.ini is tried first and piroset1.ini second. PIRO has only the latter,
    // and the folder found gains a trailing backslash.
    ASSERT_TRUE(LocateWithNameRule((root / "PIRO").c_str(), "NULL", found));
    EXPECT_EQ(found.settingsFile, "piroset1.ini");
    EXPECT_EQ(found.targetFolder.str(), root / "PIRO\\");

    ASSERT_TRUE(LocateWithNameRule((root / "BOTH").c_str(), "NULL", found));
    EXPECT_EQ(found.settingsFile, "vemora1.ini");

    // The rule holds afresh for every call: nothing of a failed attempt is kept.
    EXPECT_FALSE(LocateWithNameRule((root / "OWN").c_str(), "NULL", found));
    ASSERT_TRUE(LocateWithNameRule((root / "BOTH\\").c_str(), "NULL", found));
    EXPECT_EQ(found.settingsFile, "vemora1.ini");

    // Any other line is the one name looked for.
    ASSERT_TRUE(LocateWithNameRule((root / "OWN").c_str(), "product.ini", found));
    EXPECT_EQ(found.settingsFile, "product.ini");
    EXPECT_FALSE(LocateWithNameRule((root / "BOTH").c_str(), "product.ini", found));
}

struct MenuCase {
    const char* name;
    const char* menuFile;  // nullptr: none in the folder
    bool trailingBackslash;
    int expected;
    // Whether CheckMenuFiles appended a backslash to the folder.
    bool backslashAppended;
};

TEST(CheckMenuFiles, OnlyVemoraAndSilvokNeedAMenuFile) {
    // Only names matching vemora1.ini or silvok1.ini, in any letter case, need ve1menu.ini or
    // ve2menu.ini; other names return 1 without a menu file. The settings file named need not
    // exist, as the silvok and piroset cases show.
    const MenuCase cases[] = {
        {"vemora1.ini", "ve1menu.ini", true, 1, false},
        {"vemora1.ini", "ve2menu.ini", true, 1, false},
        {"vemora1.ini", nullptr, true, 0, true},
        {"VeMoRa1.InI", "ve2menu.ini", false, 1, true},
        {"silvok1.ini", "ve1menu.ini", false, 1, true},
        {"SILVOK1.INI", nullptr, false, 0, true},
        {"silvok1.ini", nullptr, true, 0, true},
        {"piroset1.ini", nullptr, true, 1, false},
        {"product.ini", nullptr, false, 1, false},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.menuFile ? c.menuFile : " none") +
                     (c.trailingBackslash ? " with \\" : " without \\"));
        // A fresh folder per case, so one case's menu file cannot satisfy the next.
        TempDir root;
        ASSERT_TRUE(WriteLines(root / "APP\\vemora1.ini", {"[SYSTEM]"}));
        if (c.menuFile) {
            ASSERT_TRUE(WriteLines(root / "APP\\" + c.menuFile, {"[MENU]"}));
        }
        const std::string given = root / (c.trailingBackslash ? "APP\\" : "APP");
        CString folder = given.c_str();
        EXPECT_EQ(CheckMenuFiles(folder, c.name), c.expected);
        EXPECT_EQ(folder.str(), c.backslashAppended ? given + "\\" : given);
    }
}

TEST(CheckMenuFiles, MissingFolderIsRefused) {
    TempDir root;
    CString folder = (root / "GONE\\").c_str();
    // Without the folder, no menu file can be found, so the call gives 0.
    EXPECT_EQ(CheckMenuFiles(folder, "vemora1.ini"), 0);
}

struct MakerCase {
    const char* name;
    std::vector<std::string> lines;
    int expected;
};

TEST(IdentifySystem, PirosetByMaker) {
    const CString keywords[kSystemKeywordCount] = {"Pro"};
    // For piroset1.ini, MAKER decides the result: MAKER=1 or no MAKER gives 0, and any other
    // value, even a non-number, gives 99. A TITLE matching a keyword changes nothing.
    const MakerCase cases[] = {
        {"piroset1.ini", {"[SYSTEM]", "TITLE=Pro"}, 0},
        {"piroset1.ini", {"[SYSTEM]", "MAKER=1"}, 0},
        {"piroset1.ini", {"[SYSTEM]", "MAKER=2"}, 99},
        {"PIROSET1.INI", {"[SYSTEM]", "MAKER=7"}, 99},
        {"piroset1.ini", {"[SYSTEM]", "MAKER=abc"}, 99},
    };
    for (const MakerCase& c : cases) {
        SCOPED_TRACE(c.lines.back());
        TempDir root;
        ASSERT_TRUE(WriteLines(root / c.name, c.lines));
        EXPECT_EQ(IdentifySystem(root.path().c_str(), c.name, keywords), c.expected);
    }
}

struct TitleCase {
    std::string title;  // empty: no TITLE key
    std::vector<const char*> keywords;
    int expected;
};

TEST(IdentifySystem, FirstKeywordInKeywordOrderFoundInTheTitle) {
    const std::string longTitle = std::string(300, 'x') + " Gold";
    // The result is the 1-based position of the first keyword, in keyword order, found in TITLE,
    // or -1 if none is found. For "Foo Pro 5" with {Pro, Bar, Foo}, the result is 1 although Foo
    // comes first in the title.
    const TitleCase cases[] = {
        {"Foo Pro 5", {"Pro", "Bar", "Foo"}, 1},
        {"Foo Pro 5", {"Bar", "Baz", "Foo"}, 3},
        {"Foo Pro 5", {"pro", "Bar", "Baz"}, -1},  // case matters
        {"Foo Pro 5", {"X", "", "Foo"}, 2},        // an empty keyword matches every title
        {"", {"Pro", "", "Foo"}, 2},
        {"製品ソフト Pro", {"ソフト"}, 1},
        {longTitle, {"Silver", "Gold"}, 2},  // read whole, not only its first 99 bytes
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.title.substr(0, 40));
        TempDir root;
        std::vector<std::string> lines = {"[SYSTEM]"};
        if (!c.title.empty()) lines.push_back("TITLE=" + c.title);
        ASSERT_TRUE(WriteLines(root / "vemora1.ini", lines));
        CString keywords[kSystemKeywordCount];
        for (int i = 0; i < kSystemKeywordCount; ++i) {
            // Unused slots get "never", which no title here contains, so only the listed keywords
            // can match.
            keywords[i] = i < static_cast<int>(c.keywords.size()) ? c.keywords[i] : "never";
        }
        EXPECT_EQ(IdentifySystem(root.path().c_str(), "vemora1.ini", keywords), c.expected);
    }
}

struct SplitCase {
    const char* path;
    const char* folder;
    const char* baseName;
    const char* extension;
};

TEST(SplitPath, PartsOfNamesAndShiftJisFolders) {
    // The folder keeps its trailing separator, and the extension starts at the last dot of the
    // name alone: a dot in the folder, as in UPD.V2, yields no extension, and "A.B.C" keeps "A.B"
    // as its base.
    const SplitCase cases[] = {
        {"A:MASTER21.DAT", "A:", "MASTER21", ".DAT"},
        {"C:\\UPD\\START", "C:\\UPD\\", "START", ""},
        {"C:\\UPD.V2\\README", "C:\\UPD.V2\\", "README", ""},
        {"A.B.C", "", "A.B", ".C"},
        {"C:\\ソフト\\表.TXT", "C:\\ソフト\\", "表", ".TXT"},  // trail bytes 0x5C
        {"ソ", "", "ソ", ""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.path);
        const PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder);
        EXPECT_EQ(parts.baseName, c.baseName);
        EXPECT_EQ(parts.extension, c.extension);
    }
    // A drive letter gives its root, a UNC path gives server and share, and a relative path gives
    // an empty string.
    EXPECT_EQ(DriveRootOf("A:"), "A:\\");
    EXPECT_EQ(DriveRootOf("A:\\UPD\\"), "A:\\");
    EXPECT_EQ(DriveRootOf("\\\\srv\\share\\upd\\"), "\\\\srv\\share\\");
    EXPECT_EQ(DriveRootOf("upd\\"), "");
}

}  // namespace
