#include "silent/command_line.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* commandLine;
    bool silent;
    const char* dir;
    const char* source;
    const char* log;
    OptionError error;
    const char* refused;
};

const Case kCases[] = {
    {"Mendor.exe", false, "", "", "", OptionError::None, ""},
    {"\"C:\\Program Files\\Mendor.exe\"", false, "", "", "", OptionError::None, ""},
    {"Mendor.exe /silent", true, "", "", "", OptionError::None, ""},
    {"Mendor.exe /S", true, "", "", "", OptionError::None, ""},
    {"Mendor.exe /s /DIR=C:\\Vemora5", true, "C:\\Vemora5", "", "", OptionError::None, ""},
    // Any order and case; tabs and runs of blanks separate.
    {"A:\\Mendor.exe  /Log=C:\\m.log\t/source=C:\\UPD\\ /SiLeNt /Dir=P:\\V5", true, "P:\\V5",
     "C:\\UPD\\", "C:\\m.log", OptionError::None, ""},
    // Quotes group blanks and are dropped, wherever they stand; a trailing backslash stays.
    {"Mendor.exe /silent \"/dir=C:\\Program Files\\Vemora5\\\" /source=\"D:\\新しい フォルダ\"",
     true, "C:\\Program Files\\Vemora5\\", "D:\\新しい フォルダ", "", OptionError::None, ""},
    // A double-byte character whose second byte is a backslash stays whole.
    {"Mendor.exe /silent /dir=C:\\表\\ソフト", true, "C:\\表\\ソフト", "", "", OptionError::None,
     ""},
    // Only the first "=" separates name and value.
    {"Mendor.exe /silent /log=C:\\a=b.log", true, "", "", "C:\\a=b.log", OptionError::None, ""},
    {"Mendor.exe /silent /dir", true, "", "", "", OptionError::MissingValue, "/dir"},
    {"Mendor.exe /silent /source=", true, "", "", "", OptionError::MissingValue, "/source="},
    {"Mendor.exe /silent /quiet", true, "", "", "", OptionError::Unknown, "/quiet"},
    {"Mendor.exe /silent=1", false, "", "", "", OptionError::Unknown, "/silent=1"},
    {"Mendor.exe /silent -dir=C:\\V", true, "", "", "", OptionError::Unknown, "-dir=C:\\V"},
    {"Mendor.exe /silent C:\\V", true, "", "", "", OptionError::Unknown, "C:\\V"},
    {"Mendor.exe /silent \"\"", true, "", "", "", OptionError::Unknown, ""},
    {"Mendor.exe /silent /dir=C:\\A /DIR=C:\\B", true, "C:\\A", "", "", OptionError::Repeated,
     "/DIR=C:\\B"},
    {"Mendor.exe /S /silent", true, "", "", "", OptionError::Repeated, "/silent"},
    // The first fault is the one reported; the rest is still read.
    {"Mendor.exe /x /dir /silent", true, "", "", "", OptionError::Unknown, "/x"},
};

TEST(ParseCommandLine, ReadsOptionsAndRefusesTheRest) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.commandLine);
        const CommandLineOptions options = ParseCommandLine(c.commandLine);
        EXPECT_EQ(options.silent, c.silent);
        EXPECT_EQ(options.dir.str(), c.dir);
        EXPECT_EQ(options.source.str(), c.source);
        EXPECT_EQ(options.log.str(), c.log);
        EXPECT_EQ(options.error, c.error);
        EXPECT_EQ(options.refused.str(), c.refused);
    }
}

// The wizard refuses any argument at all; it names the first one it was given.
TEST(ParseCommandLine, NamesTheFirstArgument) {
    EXPECT_EQ(ParseCommandLine("Mendor.exe").firstArgument.str(), "");
    EXPECT_EQ(ParseCommandLine("Mendor.exe   ").firstArgument.str(), "");
    EXPECT_EQ(ParseCommandLine("\"A:\\Mendor.exe\" /dir=C:\\V /x").firstArgument.str(),
              "/dir=C:\\V");
    EXPECT_EQ(ParseCommandLine("Mendor.exe \"\"").firstArgument.str(), "\"\"");
    EXPECT_EQ(ParseCommandLine("").firstArgument.str(), "");
    EXPECT_EQ(ParseCommandLine(nullptr).firstArgument.str(), "");
}

}  // namespace
