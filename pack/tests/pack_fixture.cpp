/*
 * Shared helpers for the pack tests: TempRoot makes a distinct scratch folder that its destructor
 * removes, and its Path turns relative names into paths the pack code reads. WriteFile and
 * ReadFile move raw bytes, creating parent folders on write. TinyBitmap, Noise and Archive produce
 * fixed, repeatable contents, LayoutOf puts a fixed header before a test's entries, and GoodSet
 * holds the lines of an info.txt and writes a finished two-disk set from them.
 */
#include "pack/tests/pack_fixture.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "lzh/encoder/archive_writer.h"
#include "pack/local_text.h"

namespace fs = std::filesystem;

namespace pack_testing {

TempRoot::TempRoot() {
    static std::atomic<int> counter{0};
    // The clock stamp separates runs, and the static counter separates roots made within one
    // process even when two constructions see the same stamp.
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_root = (fs::temp_directory_path() /
              ("mendor-pack-test-" + std::to_string(stamp) + "-" + std::to_string(counter++)))
                 .string();
    fs::create_directories(m_root);
}

TempRoot::~TempRoot() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing; a folder that cannot be removed is
    // left behind silently.
    fs::remove_all(m_root, ec);
}

std::string TempRoot::Path(const std::string& relative) const {
    // The relative name is joined through pack::PathOf and returned through pack::LocalOf, so
    // names written in code page 932 by the tests keep their bytes.
    return pack::LocalOf(fs::path(m_root) / pack::PathOf(relative));
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // Parents are made first; a failure to open or write the file is not reported here.
    fs::create_directories(pack::PathOf(path).parent_path());
    std::ofstream(pack::PathOf(path), std::ios::binary) << bytes;
}

std::string Local(const std::string& cp932) {
    std::string local;
    // A name with no local form records a test failure and returns whatever the conversion left in
    // local.
    EXPECT_TRUE(pack::Cp932ToLocal(cp932, local)) << cp932;
    return local;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<lzh_testing::DecodedMember> Members(const std::string& archivePath) {
    std::vector<lzh_testing::DecodedMember> members;
    // Decoding must end with Status::End; anything else is recorded as a failure, and the members
    // decoded so far are still returned.
    EXPECT_EQ(lzh_testing::DecodeAll(ReadFile(archivePath), members), lzh::Status::End)
        << archivePath;
    return members;
}

std::string TinyBitmap() {
    auto le = [](uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // A 2 x 2 picture at 24 bits: each row of 6 bytes is padded to 8, giving 16 bytes of pixels
    // after the 14-byte file header and 40-byte info header, 70 bytes in all.
    const uint32_t bits = 2 * 8;  // two rows of 6 bytes padded to 8
    std::string b = "BM" + le(54 + bits, 4) + le(0, 4) + le(54, 4);
    b += le(40, 4) + le(2, 4) + le(2, 4) + le(1, 2) + le(24, 2) + le(0, 4) + le(bits, 4) +
         le(2835, 4) + le(2835, 4) + le(0, 4) + le(0, 4);
    b += std::string("\x10\x20\x30\x40\x50\x60\0\0\x70\x80\x90\xA0\xB0\xC0\0\0", 16);
    return b;
}

std::string Archive(const std::vector<std::pair<std::string, std::string>>& members) {
    lzh::StringArchiveSink sink;
    // Every member is written with Lh5 at header level 2 and the same time, so equal member lists
    // give equal archives.
    lzh::ArchiveWriter writer(sink, lzh::WriteMethod::Lh5, 2);
    for (const auto& m : members) {
        lzh::StringMemberSource source(m.second);
        writer.Add(m.first, 987156000, source);
    }
    // Finish is called before the bytes are taken from the sink.
    writer.Finish();
    return sink.bytes();
}

std::string LayoutOf(const std::string& entries) {
    // Layouts are UTF-8, whatever the literals of this file become.
    return u8"title = 製品 アップデート\nfolder = C:\\APP\nsettings = vemora1.ini\n"
           "keyword = Pro\n"
           "view_picture = p.bmp\nnotice_picture = p.bmp\nfolder_picture = p.bmp\n"
           "confirm_picture = p.bmp\n" +
           entries;
}

std::string Noise(size_t size, uint32_t seed) {
    std::string s(size, '\0');
    for (char& c : s) {
        // The same seed always gives the same bytes; each byte takes bits 23 to 30 of the state
        // after a linear congruential step.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 23);
    }
    return s;
}

GoodSet::GoodSet() {
    // The title lines are padded with NULL to 15 lines, the settings follow to 28, NULL pads again
    // to 41, and the five disk entries come last.
    lines = {"製品 アップデート", "製品"};
    while (lines.size() < 15) lines.push_back("NULL");
    lines.insert(lines.end(), {"C:\\APP", "0", "0", "vemora1.ini", "0", "view.bmp", "notice.bmp",
                               "folder.bmp", "confirm.bmp", "更新します。\t\t次へ", "フォルダ"});
    lines.insert(lines.end(), {"Lite", "Pro"});
    while (lines.size() < 41) lines.push_back("NULL");
    // Each entry is disk, kind, name and an optional folder; kind 1 is an archive and kind 2 a
    // plain file, as the builder writes them.
    lines.insert(lines.end(), {"1,1,PROG", "1,1,START", "1,2,README.TXT,DOC\\", "2,1,DATA,DATA\\",
                               "2,2,MASTER21.DAT,MASTER\\21\\"});
}

void GoodSet::Write(const TempRoot& root) const {
    std::string info;
    for (const std::string& line : lines) info += line + "\r\n";
    // Both disks get the same info.txt and the four pictures; no MENDOR.SET is written on either.
    for (const char* disk : {"disk1", "disk2"}) {
        WriteFile(root.Path(disk) + "/info.txt", info);
        for (const char* picture : {"view.bmp", "notice.bmp", "folder.bmp", "confirm.bmp"})
            WriteFile(root.Path(disk) + "/" + picture, TinyBitmap());
    }
    // Mendor.exe lies on disk 1 only: an MZ mark followed by 200 zero bytes.
    WriteFile(root.Path("disk1/Mendor.exe"), std::string("MZ") + std::string(200, '\0'));
    std::string program(20000, 'p');
    // Every seventh byte becomes a letter, so the program is not one repeated byte.
    for (size_t i = 0; i < program.size(); i += 7) program[i] = static_cast<char>('a' + i % 26);
    WriteFile(root.Path("disk1/PROG.lzh"), Archive({{"PROG.EXE", program}, {"CALC.DLL", "calc"}}));
    WriteFile(root.Path("disk1/START1.lzh"), Archive({{"EDITION.DAT", "EDITION=Lite\r\n"}}));
    WriteFile(root.Path("disk1/START2.lzh"), Archive({{"EDITION.DAT", "EDITION=Pro\r\n"}}));
    WriteFile(root.Path("disk1/README.TXT"), "更新内容\r\n");
    WriteFile(root.Path("disk2/DATA.lzh"), Archive({{"ZAIKUBUN.DAT", std::string(3000, 'z')}}));
    WriteFile(root.Path("disk2/MASTER21.DAT"), "MASTER21\r\n");
}

}  // namespace pack_testing
