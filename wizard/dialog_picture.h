#pragma once
// The picture of a wizard dialog, painted over its picture control.
#include <windows.h>

// Handles the dialog's WM_PAINT: paints the dialog, has the picture control (IDC_PICTURE)
// redraw its frame at once, then draws the bitmap file at `picturePath` stretched over the
// control. A picture that cannot be loaded leaves the control's frame as it is.
void PaintDialogPicture(HWND dialog, const char* picturePath);
