#include "picture/bitmap_block.h"

#include <cstring>
#include <new>

namespace picture {
namespace {

constexpr uint32_t kPixelDataOffsetField = 10;  // in the file header
constexpr uint32_t kMaskBytes = 12;             // red, green and blue masks

bool IsAcceptedHeaderSize(uint32_t size) { return size == 40 || size == 108 || size == 124; }

bool IsAcceptedFormat(uint16_t bitCount, uint32_t compression) {
    switch (compression) {
    case kUncompressed:
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
               bitCount == 24 || bitCount == 32;
    case kRle8:
        return bitCount == 8;
    case kRle4:
        return bitCount == 4;
    case kColourMasks:
        return bitCount == 16 || bitCount == 32;
    default:
        return false;
    }
}

void WriteU32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The figures from the info header (the whole header, headerSize bytes), or false when the file
// is refused. Fills in used colours and image size in `header` when they are 0.
bool PlanLayout(uint8_t* header, uint64_t fileLength, BitmapFigures& figures) {
    const uint32_t headerSize = ReadU32(header + kHeaderSizeField);
    const int32_t width = static_cast<int32_t>(ReadU32(header + kWidthField));
    const int32_t height = static_cast<int32_t>(ReadU32(header + kHeightField));
    const uint16_t bitCount = ReadU16(header + kBitCountField);
    const uint32_t compression = ReadU32(header + kCompressionField);
    uint32_t imageSize = ReadU32(header + kImageSizeField);
    const uint32_t usedColours = ReadU32(header + kUsedColoursField);

    if (!IsAcceptedFormat(bitCount, compression)) return false;
    if (width < 0 || height == INT32_MIN || usedColours > kMaxColours) return false;
    const bool topDown = height < 0;
    // Run-length encoded images are always stored bottom-up.
    if (topDown && (compression == kRle8 || compression == kRle4)) return false;
    const uint64_t rows = topDown ? -static_cast<int64_t>(height) : height;

    uint32_t colourCount = usedColours;
    if (colourCount == 0 && bitCount <= 8) colourCount = 1u << bitCount;
    // Each row takes a whole number of 32-bit words.
    const uint64_t rowBytes = (uint64_t{bitCount} * static_cast<uint32_t>(width) + 31) / 32 * 4;
    const uint64_t unpackedSize = rowBytes * rows;
    if (unpackedSize > kMaxImageBytes) return false;
    if (imageSize == 0) {
        imageSize = static_cast<uint32_t>(unpackedSize);
    } else if (compression != kRle8 && compression != kRle4 && imageSize < unpackedSize) {
        return false;  // the stretch would read rows past the block
    }
    // Bits that the file cannot hold are not worth the memory.
    if (imageSize > fileLength) return false;

    if (usedColours == 0) WriteU32(header + kUsedColoursField, colourCount);
    WriteU32(header + kImageSizeField, imageSize);

    figures.headerSize = headerSize;
    figures.maskBytes = (compression == kColourMasks && headerSize == kInfoHeaderSize) ? kMaskBytes : 0;
    figures.colourCount = colourCount;
    figures.bitsOffset = headerSize + figures.maskBytes + 4 * colourCount;
    figures.imageSize = imageSize;
    figures.width = static_cast<uint32_t>(width);
    figures.height = static_cast<uint32_t>(rows);
    figures.topDown = topDown;
    return true;
}

// A 124-byte header may name a colour profile inside the file or in another file; the stretch
// call gets neither (the block ends before any profile, and a file name from the update disk
// is not to be opened), so such an image is drawn as plain sRGB.
void DropColourProfile(uint8_t* header) {
    constexpr uint32_t kColourSpaceField = 56, kProfileDataField = 112, kProfileSizeField = 116;
    constexpr uint32_t kProfileLinked = 0x4C494E4B, kProfileEmbedded = 0x4D424544;
    constexpr uint32_t kStandardRgb = 0x73524742;
    const uint32_t colourSpace = ReadU32(header + kColourSpaceField);
    if (colourSpace != kProfileLinked && colourSpace != kProfileEmbedded) return;
    WriteU32(header + kColourSpaceField, kStandardRgb);
    WriteU32(header + kProfileDataField, 0);
    WriteU32(header + kProfileSizeField, 0);
}

bool ReadExactly(ByteSource& file, void* destination, uint32_t length) {
    return file.Read(destination, length) == static_cast<int64_t>(length);
}

}  // namespace

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

bool BitmapBlock::Allocate(size_t size) {
    // One byte at least, so that an image without bits still has an address to point at.
    m_bytes.reset(new (std::nothrow) uint8_t[size > 0 ? size : 1]());
    m_size = m_bytes ? size : 0;
    return m_bytes != nullptr;
}

uint32_t ReadLargeBlock(ByteSource& source, uint8_t* destination, uint32_t length) {
    uint32_t remainder = length;
    while (remainder > kReadPiece) {
        if (!ReadExactly(source, destination, kReadPiece)) return 0;
        destination += kReadPiece;
        remainder -= kReadPiece;
    }
    if (remainder > 0 && !ReadExactly(source, destination, remainder)) return 0;
    return length;
}

int ReadBitmapFile(ByteSource& file, BitmapBlock& block, BitmapFigures& figures) {
    uint8_t fileHeader[kFileHeaderSize];
    if (!ReadExactly(file, fileHeader, kFileHeaderSize)) return 0;
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return 0;

    // The largest accepted header is read whole before anything else is decided.
    uint8_t header[124];
    if (!ReadExactly(file, header, kInfoHeaderSize)) return 0;
    const uint32_t headerSize = ReadU32(header + kHeaderSizeField);
    if (!IsAcceptedHeaderSize(headerSize)) return 0;
    const uint32_t headerTail = headerSize - kInfoHeaderSize;
    if (headerTail > 0 && !ReadExactly(file, header + kInfoHeaderSize, headerTail)) return 0;

    BitmapFigures planned;
    if (!PlanLayout(header, file.Length(), planned)) return 0;
    if (headerSize == 124) DropColourProfile(header);
    if (!block.Allocate(size_t{planned.bitsOffset} + planned.imageSize)) return 0;
    std::memcpy(block.data(), header, headerSize);

    // A colour table cut short is no failure by itself: only the pixel bits decide.
    const uint32_t tableBytes = planned.maskBytes + 4 * planned.colourCount;
    if (tableBytes > 0) file.Read(block.data() + headerSize, tableBytes);

    // Offset 0 means the bits follow the colour table.
    const uint32_t pixelDataOffset = ReadU32(fileHeader + kPixelDataOffsetField);
    if (pixelDataOffset != 0) file.Seek(pixelDataOffset);
    if (ReadLargeBlock(file, block.data() + planned.bitsOffset, planned.imageSize) !=
        planned.imageSize) {
        return 0;
    }
    figures = planned;
    return 1;
}

}  // namespace picture
