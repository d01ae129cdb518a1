/*
 * Opens the file through FileSource, loads it with ReadBitmapFile, builds a logical palette from
 * the block's colour table, and stretches the block's pixel bits using the block's own header as
 * the BITMAPINFO, with that palette selected only during the draw.
 */
#include "picture/bitmap_draw.h"

#include "picture/bitmap_palette.h"
#include "picture/file_source.h"

HPALETTE CreateBitmapPalette(const picture::BitmapBlock& block,
                             const picture::BitmapFigures& figures) {
    picture::BitmapPalette colours;
    picture::PaletteFromBlock(block, figures, colours);
    // Images of 16, 24 or 32 bits carry no colour table, so colourCount is 0 and the stock palette
    // stands in.
    if (colours.count == 0) return static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));

    // Laid out as a LOGPALETTE followed by room for all kMaxColours entries, which
    // PaletteFromBlock never exceeds.
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[picture::kMaxColours];
    } record;
    record.version = 0x300;
    record.count = static_cast<WORD>(colours.count);
    for (uint32_t i = 0; i < colours.count; ++i) {
        const picture::PaletteColour& c = colours.entries[i];
        record.entries[i] = PALETTEENTRY{c.red, c.green, c.blue, c.flags};
    }
    return ::CreatePalette(reinterpret_cast<const LOGPALETTE*>(&record));
}

int DrawBitmapFile(HDC dc, const RECT& destination, const char* path, DWORD rasterOperation) {
    picture::FileSource file;
    if (!file.Open(path)) return 0;
    picture::BitmapBlock block;
    picture::BitmapFigures figures;
    // Both returns come before anything touches the device context.
    if (!picture::ReadBitmapFile(file, block, figures)) return 0;

    // A palette the platform refuses (null) is selected all the same: the image is still drawn.
    HPALETTE palette = CreateBitmapPalette(block, figures);
    // The previous palette is restored before deleting, since a palette still selected into a
    // device context must not be deleted.
    HPALETTE previous = ::SelectPalette(dc, palette, FALSE);
    ::RealizePalette(dc);
    ::StretchDIBits(dc, destination.left, destination.top, destination.right, destination.bottom,
                    0, 0, static_cast<int>(figures.width), static_cast<int>(figures.height),
                    block.data() + figures.bitsOffset,
                    reinterpret_cast<const BITMAPINFO*>(block.data()), DIB_RGB_COLORS,
                    rasterOperation);
    ::SelectPalette(dc, previous, FALSE);
    if (palette) ::DeleteObject(palette);
    return 1;
}
