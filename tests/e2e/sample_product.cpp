#include "tests/e2e/sample_product.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "tests/support/test_support.h"

using namespace testing_support;

namespace sample_product {

// The key lives under HKEY_LOCAL_MACHINE, so without write access there RegisterUninstall returns
// false.
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ベモラ5";

// Takes its argument by value and turns each forward slash into a backslash, so "a/b/" becomes
// "a\b\".
std::string WindowsPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

const std::string& Samples() {
    // This is computed once, on the first call. Nothing here adds the trailing backslash, so
    // MENDOR_SAMPLES must already end with one.
    static const std::string samples = WindowsPath(MENDOR_SAMPLES);
    return samples;
}

std::string SampleFile(const std::string& name) { return ReadFileBytes(Samples() + name); }

std::string IniValue(const std::string& file, const char* section, const char* key) {
    char value[256] = {};
    // A missing section or key yields "(none)", which the checks use to show a key is absent.
    // Values longer than 255 characters are cut to fit the buffer.
    GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, file.c_str());
    return value;
}

bool ReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A path that cannot be read counts as not read-only, so EXPECT_FALSE(ReadOnly(...)) also
    // passes for a missing file.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool Install(const std::string& product) {
    // A failed copy stops before the ini edits. The profile writes themselves go unchecked, so
    // Install returns true even if they fail.
    if (!CopyTree(Samples() + "product\\", product)) return false;
    // The product as installed here rather than in C:\Program Files.
    const std::string ini = product + "vemora1.ini";
    // Both values end in a backslash, as the folder names built here do.
    WritePrivateProfileStringA("DIR", "MASTER", (product + "MASTER\\").c_str(), ini.c_str());
    WritePrivateProfileStringA("DIR", "WAV", (product + "WAV\\").c_str(), ini.c_str());
    // All-null arguments flush the cached profile, so the file holds the new paths before
    // Mendor.exe reads it.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.c_str());
    return true;
}

bool RegisterUninstall(const std::string& command) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    // The size includes the terminating null, so "abc" is stored as 4 bytes.
    const LONG result = RegSetValueExA(key, "UninstallString", 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(command.c_str()),
                                       static_cast<DWORD>(command.size() + 1));
    // The key is closed whether or not the value was set.
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// The result is ignored, so calling this when no entry exists has no effect.
void RemoveUninstall() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey); }

void ExpectUnchanged(const std::string& product) {
    // Only a sample of the product is checked: the program, one master, the title and the absent
    // digitizer key.
    EXPECT_EQ(ReadFileBytes(product + "VEMORA5.EXE"), SampleFile("product\\VEMORA5.EXE"));
    EXPECT_EQ(ReadFileBytes(product + "MASTER\\1\\zai001-3.mst"),
              SampleFile("product\\MASTER\\1\\zai001-3.mst"));
    EXPECT_EQ(IniValue(product + "vemora1.ini", "SYSTEM", "TITLE"), "ベモラ5 Pro");
    EXPECT_EQ(IniValue(product + "vemora1.ini", "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ"), "(none)");
    EXPECT_FALSE(FileExists(product + "DATA"));
}

// Everything the sample update brings, as the product holds it afterwards.
void ExpectUpdated(const std::string& product) {
    // Every failure below is tagged with this trace.
    SCOPED_TRACE("installed product");
    // Disk 1: the program archive, the Pro edition's start archive, help, a plain file.
    EXPECT_EQ(ReadFileBytes(product + "VEMORA5.EXE"), "VEMORA5 PROGRAM Ver.5.1\r\n");
    EXPECT_EQ(ReadFileBytes(product + "VE5CALC.DLL"), "VEMORA5 CALC Ver.5.1\r\n");
    EXPECT_EQ(ReadFileBytes(product + "EDITION.DAT"), "EDITION=Pro\r\nVERSION=5.1\r\n");
    EXPECT_EQ(ReadFileBytes(product + "HELP\\VEMORA5.HLP"), "ベモラ5 ヘルプ Ver.5.1\r\n");
    EXPECT_EQ(ReadFileBytes(product + "README.TXT"), SampleFile("disk1\\README.TXT"));
    // The copied file must have lost any read-only flag it had on the disk.
    EXPECT_FALSE(ReadOnly(product + "README.TXT"));
    // Disk 2: data into a new folder, the voice archive and its voice files, the master.
    EXPECT_EQ(ListFolder(product + "DATA"), std::vector<std::string>{"ZAIKUBUN.DAT"});
    EXPECT_TRUE(FileExists(product + "音声\\wave.lzh"));
    EXPECT_EQ(ListFolder(product + "WAV"),
              (std::vector<std::string>{"VOICE00.WAV", "VOICE01.WAV", "VOICE02.WAV"}));
    EXPECT_EQ(ReadFileBytes(product + "WAV\\VOICE02.WAV").size(), 46u);
    EXPECT_EQ(ReadFileBytes(product + "MASTER\\21\\MASTER21.DAT"),
              SampleFile("disk2\\MASTER21.DAT"));
    EXPECT_FALSE(ReadOnly(product + "MASTER\\21\\MASTER21.DAT"));
    // Digitizer settings, the master key because MASTER21.DAT came with the update.
    const std::string ini = product + "vemora1.ini";
    EXPECT_EQ(IniValue(ini, "SYSTEM", "TITLE"), "ベモラ5 Pro with ﾋﾟｸﾄﾗﾝ");
    EXPECT_EQ(IniValue(ini, "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ"), "1");
    EXPECT_EQ(IniValue(ini, "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞMST"), "1");
    // VERSION stays 5.0 after the update.
    EXPECT_EQ(IniValue(ini, "SYSTEM", "VERSION"), "5.0");
    // Material masters converted in both master sets; other files left alone.
    for (const char* master :
         {"MASTER\\1\\zai001-3.mst", "MASTER\\1\\zai002-3.mst", "MASTER\\21\\zai001-3.mst"}) {
        // The path is streamed with the failure so that the message names which master differs.
        EXPECT_EQ(ReadFileBytes(product + master), SampleFile(std::string("expected\\") + master))
            << master;
    }
    EXPECT_EQ(ReadFileBytes(product + "MASTER\\1\\zai01-3.mst"),
              SampleFile("product\\MASTER\\1\\zai01-3.mst"));
    // The exact list proves that the conversion left no extra file in MASTER\1.
    EXPECT_EQ(ListFolder(product + "MASTER\\1"),
              (std::vector<std::string>{"zai001-3.mst", "zai002-3.mst", "zai01-3.mst"}));
}

}  // namespace sample_product
