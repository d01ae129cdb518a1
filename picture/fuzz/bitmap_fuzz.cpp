// Loads arbitrary bytes as a bitmap file. Besides what the sanitizers catch, it checks that
// every byte the platform's stretch call would read, as the call works it out from the header
// in the block, lies inside the block.
#include <cstdint>
#include <cstdlib>

#include "picture/bitmap_block.h"
#include "picture/bitmap_palette.h"

using namespace picture;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Colour masks and colour table as the stretch call measures them.
uint64_t TableBytesAsDrawn(const uint8_t* info) {
    const uint32_t headerSize = ReadU32(info);
    const uint16_t bitCount = ReadU16(info + 14);
    const uint32_t compression = ReadU32(info + 16);
    const uint32_t used = ReadU32(info + 32);
    uint64_t colours = used != 0 ? used : (bitCount <= 8 ? (uint64_t{1} << bitCount) : 0);
    uint64_t masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    return masks + 4 * colours;
}

// Pixel bytes the stretch call reads: the stated size of packed images, whole rows otherwise.
uint64_t BitsAsDrawn(const uint8_t* info) {
    const int64_t width = static_cast<int32_t>(ReadU32(info + 4));
    const int64_t height = static_cast<int32_t>(ReadU32(info + 8));
    const uint16_t bitCount = ReadU16(info + 14);
    const uint32_t compression = ReadU32(info + 16);
    if (compression == 1 || compression == 2) return ReadU32(info + 20);
    const uint64_t stride = ((width < 0 ? -width : width) * bitCount + 31) / 32 * 4;
    return stride * static_cast<uint64_t>(height < 0 ? -height : height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemorySource source(data, size);
    BitmapBlock block;
    BitmapFigures figures;
    if (!ReadBitmapFile(source, block, figures)) return 0;

    const uint8_t* info = block.data();
    const uint32_t headerSize = ReadU32(info);
    Require(headerSize >= kInfoHeaderSize && headerSize <= block.size());
    Require(headerSize + TableBytesAsDrawn(info) <= figures.bitsOffset);
    Require(uint64_t{figures.bitsOffset} + BitsAsDrawn(info) <= block.size());
    Require(figures.width == ReadU32(info + 4));
    // No colour profile for the stretch call to look for outside the block.
    if (headerSize == 124) {
        const uint32_t colourSpace = ReadU32(info + 56);
        Require(colourSpace != 0x4C494E4B && colourSpace != 0x4D424544);
    }

    BitmapPalette palette;
    PaletteFromBlock(block, figures, palette);
    Require(palette.count <= kMaxColours);

    // Touch every byte, so that a block shorter than it claims shows up.
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < block.size(); ++i) sum = sum + block.data()[i];
    return 0;
}
