/*
 * Builds the frame without the wizard, once for each case, in a fresh temporary program folder: an
 * info.txt with a title line, one with an empty first line, and no info.txt at all. Once the
 * posted messages are handled, it checks four things. The title equals the first line, which is
 * empty when the file is missing. There is no menu. The frame is maximized, with a caption but no
 * system menu, sizing border or boxes. The view fills the client area and reads that same line
 * into its record.
 */
#include "app/main_frame.h"

#include <gtest/gtest.h>

#include "framework/program_directory.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// Lets the frame handle what it posted to itself (the title command comes that way).
void PumpMessages(DWORD milliseconds) {
    // The signed difference survives GetTickCount wrapping. With a start of 0xFFFFFFF0 and 300 ms,
    // end wraps to 0x11C, and end - now is still 300, which is positive.
    DWORD end = GetTickCount() + milliseconds;
    MSG msg;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Sleeping between checks keeps the loop from spinning while the queue is empty.
        Sleep(10);
    }
}

struct FrameCase {
    const char* name;
    bool writeInfo;
    std::string firstLine;
};

}  // namespace

TEST(MainFrame, MaximizedWithoutMenuTitledFromInfoTxt) {
    const FrameCase cases[] = {
        {"title from line 1", true, "\x83\x5C\x83\x74\x83\x67 Pro \x83\x41\x83\x62\x83\x76\x83\x66\x81\x5B\x83\x67"},
        {"empty first line", true, ""},
        {"no info.txt", false, ""},
    };
    for (const FrameCase& c : cases) {
        TempDir dir;
        if (c.writeInfo) {
            ASSERT_TRUE(WriteLines(dir / "info.txt", {c.firstLine, "line 2"}));
        }
        // This is set after info.txt is written and before Create, because the title command reads
        // this folder when it is dispatched.
        SetProgramDirectory(dir.path().c_str());

        CMainFrame frame;
        ASSERT_TRUE(frame.Create(false)) << c.name << " error " << GetLastError();
        // The title comes from a posted ID_SET_TITLE command, so the window text stays empty until
        // the queue is pumped.
        PumpMessages(300);

        EXPECT_EQ(frame.GetWindowText().str(), c.firstLine) << c.name;
        EXPECT_EQ(GetMenu(frame.m_hWnd), nullptr) << c.name;
        EXPECT_TRUE(IsZoomed(frame.m_hWnd)) << c.name;
        LONG style = GetWindowLongA(frame.m_hWnd, GWL_STYLE);
        EXPECT_TRUE(style & WS_CAPTION) << c.name;
        EXPECT_FALSE(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) << c.name;
        // The view fills the frame and has loaded the update record.
        RECT frameClient, viewRect;
        GetClientRect(frame.m_hWnd, &frameClient);
        GetClientRect(frame.View().m_hWnd, &viewRect);
        EXPECT_EQ(viewRect.right, frameClient.right) << c.name;
        EXPECT_EQ(viewRect.bottom, frameClient.bottom) << c.name;
        EXPECT_EQ(frame.View().m_record.m_strUninstallKey[0].str(), c.firstLine) << c.name;
        // Maximized: the frame covers the work area of the screen.
        RECT window, work;
        GetWindowRect(frame.m_hWnd, &window);
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        // A maximized frame may reach past the work area by its border, so the bounds are compared
        // with <= and >= rather than for equality.
        EXPECT_LE(window.left, work.left) << c.name;
        EXPECT_LE(window.top, work.top) << c.name;
        EXPECT_GE(window.right, work.right) << c.name;
        EXPECT_GE(window.bottom, work.bottom) << c.name;
    }
}
