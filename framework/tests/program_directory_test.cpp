#include "framework/program_directory.h"

#include <gtest/gtest.h>

TEST(ProgramDirectory, DriveAndFolderOfTheProgramFile) {
    const std::string deep = "C:\\" + std::string(70, 'd') + "\\" + std::string(90, 'e') + "\\";
    struct Case {
        std::string modulePath, directory;
    } cases[] = {
        {"A:\\Mendor.exe", "A:"},
        {"C:\\UPD\\Mendor.exe", "C:\\UPD\\"},
        {"a:\\disk1\\Mendor.exe", "a:\\disk1\\"},
        // A folder path of any length is kept whole.
        {deep + "Mendor.exe", deep},
        // "ソ" ends in a backslash byte; it is part of the folder name, not a separator.
        {"C:\\\x83\x5C\\Mendor.exe", "C:\\\x83\x5C\\"},
        {"C:\\\x83\x5CMendor.exe", "C:"},
        {"\\\\server\\share\\upd\\Mendor.exe", "\\\\server\\share\\upd\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramDirectoryOf(c.modulePath.c_str()).str(), c.directory) << c.modulePath;
    }
}
