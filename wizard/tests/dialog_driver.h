#pragma once
// Driving modal dialogs from tests: the dialog runs its own modal loop, and a timer of the
// test's thread inspects it once it is up, painted and settled, then acts (clicks a button).
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/dialog.h"

namespace dialog_testing {

// DoModal's result when the inspection left the dialog open and the driver had to end it.
constexpr INT_PTR kLeftOpen = -2;

// Runs `dialog` modally and calls `whenShown` with its window once it is painted. `whenShown`
// ends the dialog (Click); a dialog still open after that is ended with kLeftOpen.
INT_PTR RunModal(CDialog& dialog, std::function<void(HWND)> whenShown);

// Clicks the button as the user would (BM_CLICK).
void Click(HWND dialog, int buttonId);

std::string WindowText(HWND window);
// Texts of the dialog's controls of a window class ("Static", "Button"), in creation order.
std::vector<std::string> ControlTexts(HWND dialog, const char* className);
// The control's rectangle in dialog units, from its place in the dialog's client area.
RECT ControlRect(HWND dialog, int id);
// A rectangle of the resource (dialog units) in the dialog's client pixels.
RECT DialogUnitsToPixels(HWND dialog, int x, int y, int width, int height);
// The pixel at (x, y) of a control's client area.
COLORREF ControlPixel(HWND dialog, int id, int x, int y);

// Saves what the window shows, frame and caption included, as a 24-bit bitmap file of that
// name beside the test program. Returns its path, or "" on failure.
std::string SaveScreenshot(HWND window, const std::string& fileName);

}  // namespace dialog_testing
