/*
 * Reads colourCount four-byte entries placed after the header and any colour masks, swapping blue
 * and red and setting flags to 0.
 */
#include "picture/bitmap_palette.h"

namespace picture {

void PaletteFromBlock(const BitmapBlock& block, const BitmapFigures& figures,
                      BitmapPalette& palette) {
    // For a 40-byte header with masks, the table starts at 52.
    const uint8_t* table = block.data() + figures.headerSize + figures.maskBytes;
    palette.count = figures.colourCount;
    for (uint32_t i = 0; i < palette.count; ++i) {
        const uint8_t* quad = table + 4 * i;
        palette.entries[i] = PaletteColour{quad[2], quad[1], quad[0], 0};
    }
}

}  // namespace picture
