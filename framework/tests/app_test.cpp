// The application's start: a program that cannot show its window has done nothing, and says so
// with its exit code.
#include "framework/app.h"

#include <gtest/gtest.h>

namespace {

class WindowlessApp : public CWinApp {
  public:
    BOOL InitInstance() override { return FALSE; }
};

}  // namespace

TEST(AfxWinMain, AProgramThatCannotShowItsWindowEndsNonZero) {
    WindowlessApp app;
    EXPECT_NE(AfxWinMain(), 0);
}
