#include "wizard/dialog_picture.h"

#include "picture/bitmap_draw.h"
#include "res/resource.h"

void PaintDialogPicture(HWND dialog, const char* picturePath) {
    PAINTSTRUCT paint;
    ::BeginPaint(dialog, &paint);
    HWND control = ::GetDlgItem(dialog, IDC_PICTURE);
    if (control) {
        HDC dc = ::GetDC(control);
        // The control paints its frame first, so that the picture goes over it.
        ::InvalidateRect(control, nullptr, TRUE);
        ::UpdateWindow(control);
        RECT client;
        ::GetClientRect(control, &client);
        DrawBitmapFile(dc, client, picturePath, SRCCOPY);
        ::ReleaseDC(control, dc);
    }
    ::EndPaint(dialog, &paint);
}
