// Drawing bitmap files into a window and reading the pixels back: the picture is stretched to
// the destination, in its own colours and the right way up, and a file that cannot be loaded
// leaves the window as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "picture/bitmap_draw.h"
#include "picture/tests/bmp_builder.h"
#include "tests/support/test_support.h"

using picture_testing::AsString;
using picture_testing::BmpFile;
using picture_testing::BuildBmp;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kWhite = RGB(255, 255, 255), kGrey = RGB(128, 128, 128);

// A 2x2 picture: red, green on top; blue, white below. Rows as stored (bottom-up unless
// top-down), each pixel given as the colour it should show.
std::vector<uint8_t> Rows24(bool topDown) {
    std::vector<uint8_t> top = {0, 0, 255, 0, 255, 0, 0, 0};
    std::vector<uint8_t> bottom = {255, 0, 0, 255, 255, 255, 0, 0};
    std::vector<uint8_t> rows = topDown ? top : bottom;
    const std::vector<uint8_t>& second = topDown ? bottom : top;
    rows.insert(rows.end(), second.begin(), second.end());
    return rows;
}

BmpFile Picture24(bool topDown) {
    BmpFile f;
    f.width = 2;
    f.height = topDown ? -2 : 2;
    f.bitCount = 24;
    f.bits = Rows24(topDown);
    return f;
}

BmpFile Picture8() {
    BmpFile f;
    f.width = 2;
    f.height = 2;
    f.bitCount = 8;
    f.usedColours = 4;
    // Table entries are blue, green, red, reserved: 0 red, 1 green, 2 blue, 3 white.
    f.table = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    f.bits = {2, 3, 0, 0, 0, 1, 0, 0};
    return f;
}

BmpFile Picture32Masks() {
    BmpFile f;
    f.width = 2;
    f.height = 2;
    f.bitCount = 32;
    f.compression = picture::kColourMasks;
    // Red, green and blue masks of 0x00RRGGBB pixels.
    f.table = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    f.bits = {255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0};
    return f;
}

BmpFile Picture24LongHeader() {
    BmpFile f = Picture24(false);
    f.headerSize = 124;
    f.headerTail.assign(84, 0);
    return f;
}

class DrawWindow : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "MendorDrawTest";
        ::RegisterClassA(&wc);
        m_window = ::CreateWindowExA(WS_EX_TOPMOST, "MendorDrawTest", "", WS_POPUP | WS_VISIBLE,
                                     0, 0, 100, 80, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(m_window, nullptr);
        ::UpdateWindow(m_window);
        m_dc = ::GetDC(m_window);
        Fill(kGrey);
    }
    void TearDown() override {
        if (m_dc) ::ReleaseDC(m_window, m_dc);
        if (m_window) ::DestroyWindow(m_window);
    }
    void Fill(COLORREF colour) {
        RECT all = {0, 0, 100, 80};
        HBRUSH brush = ::CreateSolidBrush(colour);
        ::FillRect(m_dc, &all, brush);
        ::DeleteObject(brush);
    }
    int Draw(const std::string& path, RECT destination) {
        int result = DrawBitmapFile(m_dc, destination, path.c_str(), SRCCOPY);
        ::GdiFlush();
        return result;
    }
    COLORREF Pixel(int x, int y) { return ::GetPixel(m_dc, x, y); }

    testing_support::TempDir m_dir;
    HWND m_window = nullptr;
    HDC m_dc = nullptr;
};

TEST_F(DrawWindow, StretchesEachKindOfPictureOverTheClientArea) {
    struct {
        const char* name;
        BmpFile file;
    } pictures[] = {{"24 bits", Picture24(false)},
                    {"24 bits top-down", Picture24(true)},
                    {"8 bits with palette", Picture8()},
                    {"32 bits with masks", Picture32Masks()},
                    {"124-byte header", Picture24LongHeader()}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        Fill(kGrey);
        const std::string path = m_dir / "picture.bmp";
        ASSERT_TRUE(testing_support::WriteFileBytes(path, AsString(BuildBmp(p.file))));
        ASSERT_EQ(Draw(path, RECT{0, 0, 100, 80}), 1);
        // Each source pixel covers a 50x40 quarter of the window.
        EXPECT_EQ(Pixel(1, 1), kRed);
        EXPECT_EQ(Pixel(49, 39), kRed);
        EXPECT_EQ(Pixel(50, 1), kGreen);
        EXPECT_EQ(Pixel(98, 39), kGreen);
        EXPECT_EQ(Pixel(1, 40), kBlue);
        EXPECT_EQ(Pixel(49, 78), kBlue);
        EXPECT_EQ(Pixel(99, 79), kWhite);
    }
}

// Left and top place the picture; right and bottom are its width and height.
TEST_F(DrawWindow, StretchesToTheGivenPositionWidthAndHeight) {
    const std::string path = m_dir / "picture.bmp";
    ASSERT_TRUE(testing_support::WriteFileBytes(path, AsString(BuildBmp(Picture24(false)))));
    ASSERT_EQ(Draw(path, RECT{10, 20, 40, 30}), 1);
    EXPECT_EQ(Pixel(9, 25), kGrey);
    EXPECT_EQ(Pixel(10, 20), kRed);
    EXPECT_EQ(Pixel(29, 34), kRed);
    EXPECT_EQ(Pixel(30, 20), kGreen);
    EXPECT_EQ(Pixel(10, 35), kBlue);
    EXPECT_EQ(Pixel(49, 49), kWhite);
    EXPECT_EQ(Pixel(50, 49), kGrey);
    EXPECT_EQ(Pixel(49, 50), kGrey);
}

TEST_F(DrawWindow, PictureThatCannotBeLoadedDrawsNothing) {
    BmpFile coreHeader = Picture24(false);
    coreHeader.headerSize = 12;
    std::vector<uint8_t> cut = BuildBmp(Picture24(false));
    cut.pop_back();
    ASSERT_TRUE(testing_support::WriteFileBytes(m_dir / "core.bmp", AsString(BuildBmp(coreHeader))));
    ASSERT_TRUE(testing_support::WriteFileBytes(m_dir / "cut.bmp", AsString(cut)));
    for (const char* name : {"missing.bmp", "core.bmp", "cut.bmp", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Draw(m_dir / name, RECT{0, 0, 100, 80}), 0);
        for (POINT p : {POINT{0, 0}, POINT{50, 40}, POINT{99, 79}}) {
            EXPECT_EQ(Pixel(p.x, p.y), kGrey);
        }
    }
    EXPECT_EQ(Draw(std::string(1000, 'a') + ".bmp", RECT{0, 0, 100, 80}), 0);
}

}  // namespace
