#pragma once
// The logical palette of a loaded bitmap: its colour table turned from blue, green, red,
// reserved into red, green, blue, flags.
#include <cstdint>

#include "picture/bitmap_block.h"

namespace picture {

struct PaletteColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t flags;
};

struct BitmapPalette {
    // 0 when the image has no colour table: the stock default palette is used.
    uint32_t count = 0;
    PaletteColour entries[kMaxColours];
};

void PaletteFromBlock(const BitmapBlock& block, const BitmapFigures& figures,
                      BitmapPalette& palette);

}  // namespace picture
