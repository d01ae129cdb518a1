#pragma once
// Loading a Windows device-independent bitmap file into one block that the stretch call reads
// as it is: the info header (image size and used colours filled in when the file leaves them
// 0), the colour masks and colour table, then the pixel bits.
//
// Picture files come from the update disk and are not trusted. A file is loaded only when every
// byte that the platform's stretch call will read from the block lies inside the block, and
// only in the forms that it draws correctly:
//  - info headers of 40, 108 or 124 bytes (the whole header is kept; 12-byte core headers and
//    other sizes are refused);
//  - 1, 4, 8, 16, 24 or 32 bits per pixel; uncompressed, RLE8 (8 bits), RLE4 (4 bits) or colour
//    masks (16 and 32 bits; the three masks after a 40-byte header are kept in the block);
//  - bottom-up images, and top-down ones (negative height) when not run-length encoded;
//  - at most 256 used colours;
//  - an uncompressed image whose stated image size covers all its rows;
//  - an image of at most kMaxImageBytes when unpacked.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "picture/byte_source.h"

namespace picture {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMaxColours = 256;
// The pixel bits are asked of the source in pieces of at most this many bytes.
constexpr uint32_t kReadPiece = 32768;
// Largest image accepted, counted unpacked (rows of whole 32-bit words).
constexpr uint64_t kMaxImageBytes = 256u * 1024 * 1024;

// Offsets of the info header fields, in the file and at the start of the block.
enum InfoField : uint32_t {
    kHeaderSizeField = 0,
    kWidthField = 4,
    kHeightField = 8,
    kPlanesField = 12,
    kBitCountField = 14,
    kCompressionField = 16,
    kImageSizeField = 20,
    kUsedColoursField = 32,
};

enum Compression : uint32_t { kUncompressed = 0, kRle8 = 1, kRle4 = 2, kColourMasks = 3 };

// The layout of a loaded block and the figures of its image.
struct BitmapFigures {
    uint32_t headerSize = 0;   // block offset of the colour masks, then the colour table
    uint32_t maskBytes = 0;    // 12 when the masks follow a 40-byte header, else 0
    uint32_t colourCount = 0;  // entries of the colour table
    uint32_t bitsOffset = 0;   // block offset of the pixel bits
    uint32_t imageSize = 0;    // bytes of pixel bits
    uint32_t width = 0;        // pixels per row
    uint32_t height = 0;       // rows, whichever way they are stored
    bool topDown = false;
};

// One zero-filled buffer, allocated without throwing.
class BitmapBlock {
public:
    bool Allocate(size_t size);
    uint8_t* data() { return m_bytes.get(); }
    const uint8_t* data() const { return m_bytes.get(); }
    size_t size() const { return m_size; }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
};

// Reads `length` bytes into `destination` in pieces of at most kReadPiece bytes. Returns
// `length` when every byte came, otherwise 0.
uint32_t ReadLargeBlock(ByteSource& source, uint8_t* destination, uint32_t length);

// Loads a whole bitmap file from the start of `file` into `block`. Returns 1 when loaded, 0
// when the file is not a bitmap of the kinds above, is cut short in its headers or pixel bits,
// or memory is short; `block` and `figures` are meaningful only after 1.
int ReadBitmapFile(ByteSource& file, BitmapBlock& block, BitmapFigures& figures);

uint16_t ReadU16(const uint8_t* p);
uint32_t ReadU32(const uint8_t* p);

}  // namespace picture
