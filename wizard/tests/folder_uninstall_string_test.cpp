// Uninstall command lines to the folder the folder dialog proposes.
#include <gtest/gtest.h>

#include <string>

#include "wizard/uninstall_string.h"

namespace {

struct ParseCase {
    std::string value;
    int found;
    std::string text;  // after the call
};

TEST(ParseUninstallString, KeepsDriveAndDirectoryOfTheLogFile) {
    const std::string longFolder = "D:\\" + std::string(120, 'A') + "\\" + std::string(150, 'B') + "\\";
    const ParseCase cases[] = {
        {"C:\\WINDOWS\\UNINST.EXE -fD:\\APP\\SYS\\DEL.LOG -cX", 1, "D:\\APP\\SYS\\"},
        {"C:\\WINDOWS\\UNINST.EXE -fD:\\DEL.LOG", 1, "D:\\"},
        {"C:\\WINDOWS\\UNINST.EXE -fD:DEL.LOG", 1, "D:"},
        {"C:\\WINDOWS\\UNINST.EXE -fD:/APP/SYS/DEL.LOG", 1, "D:/APP/SYS/"},
        // What follows the marker is taken as it stands: a quotation mark or a blank stays and
        // the second character is then no colon.
        {"C:\\WINDOWS\\UNINST.EXE -f\"D:\\APP\\DEL.LOG\"", 1, "\"D:\\APP\\"},
        {"C:\\WINDOWS\\UNINST.EXE -f D:\\APP\\DEL.LOG", 1, " D:\\APP\\"},
        {"C:\\WINDOWS\\UNINST.EXE -f", 1, ""},
        {"C:\\WINDOWS\\UNINST.EXE -fDEL.LOG -cX", 1, ""},
        // Only the first marker counts; the next " -" ends its argument.
        {"C:\\UNINST.EXE -fX -fD:\\APP\\DEL.LOG", 1, ""},
        // The second byte of "ソ" and of "表" is a backslash, yet no separator.
        {"C:\\UNINST.EXE -fD:\\ソフト\\DEL.LOG", 1, "D:\\ソフト\\"},
        {"C:\\UNINST.EXE -fD:\\APP\\表", 1, "D:\\APP\\"},
        {"C:\\WINDOWS\\UNINST.EXE -f" + longFolder + "DEL.LOG -cX", 1, longFolder},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.value);
        CString text = c.value.c_str();
        EXPECT_EQ(ParseUninstallString(text), c.found);
        EXPECT_EQ(text.str(), c.text);
    }
}

TEST(ParseUninstallString, LeavesTextWithoutTheMarkerUnchanged) {
    for (const char* value : {"", "C:\\WINDOWS\\UNINST.EXE", "C:\\WINDOWS\\UNINST.EXE -F D:\\A\\L",
                              "C:\\WINDOWS\\UNINST.EXE-fD:\\APP\\DEL.LOG", "MsiExec.exe /X{1234}"}) {
        SCOPED_TRACE(value);
        CString text = value;
        EXPECT_EQ(ParseUninstallString(text), 0);
        EXPECT_EQ(text, value);
    }
}

TEST(FolderFromUninstallString, DropsOneTrailingBackslash) {
    const std::string longFolder = "E:\\" + std::string(300, 'L');
    const struct {
        std::string value;
        std::string folder;
    } cases[] = {
        {"C:\\WINDOWS\\UNINST.EXE -fD:\\APP\\SYS\\DEL.LOG -cX", "D:\\APP\\SYS"},
        {"C:\\WINDOWS\\UNINST.EXE -fD:\\DEL.LOG", "D:"},
        {"C:\\WINDOWS\\UNINST.EXE -fD:DEL.LOG", "D:"},
        {"C:\\WINDOWS\\UNINST.EXE -f", ""},
        {"C:\\UNINST.EXE -fD:\\ソ\\DEL.LOG", "D:\\ソ"},
        {"C:\\UNINST.EXE -fD:/APP/DEL.LOG", "D:/APP/"},
        {"C:\\UNINST.EXE -f" + longFolder + "\\DEL.LOG", longFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        CString folder = "C:\\VEMORA\\";
        EXPECT_EQ(FolderFromUninstallString(c.value.c_str(), folder), 1);
        EXPECT_EQ(folder.str(), c.folder);
    }
    CString folder = "C:\\VEMORA\\";
    EXPECT_EQ(FolderFromUninstallString("C:\\WINDOWS\\UNINST.EXE", folder), 0);
    EXPECT_EQ(folder, "C:\\VEMORA\\");
}

}  // namespace
