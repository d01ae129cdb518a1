#pragma once
// Drawing a bitmap file stretched over a rectangle of a device context. The file is read again
// on every call; nothing is kept between calls.
#include <windows.h>

#include "picture/bitmap_block.h"

// Draws the bitmap file at `path` with its own palette, stretched to exactly the destination:
// `destination.left` and `.top` are the position, `.right` and `.bottom` the width and height
// (a client rectangle, whose left and top are 0). Returns 1 when the file was loaded and
// drawn, 0 when it could not be loaded; then nothing is drawn and the device context is
// untouched.
int DrawBitmapFile(HDC dc, const RECT& destination, const char* path, DWORD rasterOperation);

// A new logical palette from the colour table of a loaded block, the stock default palette when
// the image has none, or null when the platform refuses the palette.
HPALETTE CreateBitmapPalette(const picture::BitmapBlock& block,
                             const picture::BitmapFigures& figures);
