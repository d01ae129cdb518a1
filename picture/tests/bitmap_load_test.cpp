// Loading bitmap files into the block that the stretch call reads: layout, computed figures,
// the pieces the bits are read in, and the files that are refused.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "picture/bitmap_block.h"
#include "picture/bitmap_palette.h"
#include "picture/tests/bmp_builder.h"

using namespace picture;
using picture_testing::BmpFile;
using picture_testing::BuildBmp;
using picture_testing::ColourTable;
using picture_testing::Sequence;

namespace {

// Builds a file with the given bit count and size, a table of tableEntries four-byte quads and
// bitBytes of pixel bytes counting up from 7. Every other field keeps its BmpFile default: a
// 40-byte header, no compression, stated size and used colours 0, and a pixel data offset written
// where the bits really start.
BmpFile Image(uint16_t bitCount, int32_t width, int32_t height, size_t tableEntries,
              size_t bitBytes) {
    BmpFile f;
    f.bitCount = bitCount;
    f.width = width;
    f.height = height;
    f.table = ColourTable(tableEntries);
    f.bits = Sequence(bitBytes, 7);
    return f;
}

// What one load leaves behind: ReadBitmapFile's result, the block and figures it filled, and the
// length of every read made on the source, in order.
struct Loaded {
    int result = 0;
    BitmapBlock block;
    BitmapFigures figures;
    std::vector<uint32_t> reads;
};

// The source records the length of each read it serves into out.reads, which the piece tests
// compare with expected lists.
void Load(const std::vector<uint8_t>& bytes, Loaded& out) {
    MemorySource source(bytes.data(), bytes.size(), &out.reads);
    out.result = ReadBitmapFile(source, out.block, out.figures);
}

// Expected figures of a case: the colours counted, where the bits start in the block (header, then
// masks and table), the size of the bits, and the used-colours field as the block's header holds
// it after loading.
struct Layout {
    uint32_t colourCount;
    uint32_t bitsOffset;
    uint32_t imageSize;
    uint32_t usedColoursInBlock;
};

struct LoadCase {
    const char* name;
    BmpFile file;
    Layout expected;
};

// Each case pairs a built file with the layout it must load to. Where the file states 0 used
// colours, the block's field still ends up holding the count for its bit count: 256 for 8 bits, 16
// for 4, 2 for 1.
std::vector<LoadCase> LoadingCases() {
    std::vector<LoadCase> cases;
    // 256 quads make 1024 table bytes after the 40-byte header, so the bits start at 1064; a row
    // of 3 pixels of 8 bits is 3 bytes rounded up to 4, and 2 rows give 8.
    cases.push_back({"8 bits, no stated colours", Image(8, 3, 2, 256, 8), {256, 1064, 8, 256}});
    cases.push_back({"4 bits, no stated colours", Image(4, 3, 2, 16, 8), {16, 104, 8, 16}});
    // 33 one-bit pixels need 5 bytes, rounded up to 8 for a row of whole words; the two quads put
    // the bits at 40 + 8 = 48.
    cases.push_back({"1 bit, 33 pixels wide", Image(1, 33, 1, 2, 8), {2, 48, 8, 2}});
    cases.push_back({"24 bits without table", Image(24, 3, 2, 0, 24), {0, 40, 24, 0}});
    // 3 pixels of 16 bits are 6 bytes, padded to 8, times 2 rows = 16; at 32 bits a row is 12
    // bytes, already whole words, so 24.
    cases.push_back({"16 bits without table", Image(16, 3, 2, 0, 16), {0, 40, 16, 0}});
    cases.push_back({"32 bits without table", Image(32, 3, 2, 0, 24), {0, 40, 24, 0}});
    {
        // A table that a 24-bit file states is kept in the block: 40 + 256 × 4 = 1064.
        BmpFile f = Image(24, 3, 2, 256, 24);
        f.usedColours = 256;
        cases.push_back({"24 bits stating 256 colours", f, {256, 1064, 24, 256}});
    }
    {
        // Only the 20 stated colours are taken: 40 + 20 × 4 = 120.
        BmpFile f = Image(8, 3, 2, 20, 8);
        f.usedColours = 20;
        cases.push_back({"8 bits with 20 colours", f, {20, 120, 8, 20}});
    }
    {
        // One row of 5 bytes rounds to 8, yet the stated 20 is used: a stated size above the
        // computed one is taken.
        BmpFile f = Image(8, 5, 1, 256, 20);
        f.imageSize = 20;
        cases.push_back({"stated size above the rows is read whole", f, {256, 1064, 20, 256}});
    }
    {
        // A computed 64 × 64 would be 4096 bytes, but for run-length bits the stated 10 are read.
        BmpFile f = Image(8, 64, 64, 256, 10);
        f.compression = kRle8;
        f.imageSize = 10;
        cases.push_back({"run-length size is used as stated", f, {256, 1064, 10, 256}});
    }
    {
        BmpFile f = Image(4, 8, 8, 16, 6);
        f.compression = kRle4;
        f.imageSize = 6;
        cases.push_back({"4-bit run-length", f, {16, 104, 6, 16}});
    }
    // A width or height of 0 gives an image size of 0, so the block ends where the bits would
    // start.
    cases.push_back({"width 0", Image(24, 0, 5, 0, 0), {0, 40, 0, 0}});
    cases.push_back({"height 0", Image(8, 5, 0, 256, 0), {256, 1064, 0, 256}});
    {
        // With offset 0 the bits are read from right after the table, here byte 54 of the file (14
        // + 40).
        BmpFile f = Image(24, 3, 2, 0, 24);
        f.pixelDataOffset = 0;
        cases.push_back({"pixel data offset 0: bits follow the table", f, {0, 40, 24, 0}});
    }
    {
        // The 10-byte gap is skipped, not copied: the block holds the header and 4 quads, 40 + 16
        // = 56, and the bits come from the stated offset.
        BmpFile f = Image(8, 3, 2, 4, 8);
        f.usedColours = 4;
        f.gap = Sequence(10, 200);
        cases.push_back({"pixel data offset past a gap", f, {4, 56, 8, 4}});
    }
    {
        // A negative height counts as 2 rows, so the size is still 2 × 12 = 24.
        BmpFile f = Image(24, 3, 2, 0, 24);
        f.height = -2;
        cases.push_back({"top-down", f, {0, 40, 24, 0}});
    }
    {
        // With masks after a 40-byte header, the 12 mask bytes sit where a table would, moving the
        // bits to 52 while the colour count stays 0.
        BmpFile f = Image(16, 3, 2, 0, 16);
        f.compression = kColourMasks;
        f.table = Sequence(12, 50);
        cases.push_back({"masks after a 40-byte header are kept", f, {0, 52, 16, 0}});
    }
    {
        // Here the masks are inside the 108-byte header (its 68-byte tail), so nothing follows the
        // header and the bits start at 108.
        BmpFile f = Image(32, 2, 2, 0, 16);
        f.headerSize = 108;
        f.compression = kColourMasks;
        f.headerTail = Sequence(68, 30);
        cases.push_back({"108-byte header with its masks", f, {0, 108, 16, 0}});
    }
    {
        // The table follows the whole 124-byte header: 124 + 1024 = 1148.
        BmpFile f = Image(8, 3, 2, 256, 8);
        f.headerSize = 124;
        f.headerTail = Sequence(84, 30);
        cases.push_back({"124-byte header, table after it", f, {256, 1148, 8, 256}});
    }
    {
        // A 1-bit file may state 256 colours and gets all 256; 9 pixels need 2 bytes, padded to 4.
        BmpFile f = Image(1, 9, 1, 256, 4);
        f.usedColours = 256;
        cases.push_back({"1 bit stating 256 colours", f, {256, 1064, 4, 256}});
    }
    return cases;
}

// Where the bits of a file start: the pixel data offset, or right after the table when it is 0.
size_t BitsStartInFile(const std::vector<uint8_t>& bytes, const BitmapFigures& figures) {
    // Bytes 10 to 13 of the 14-byte file header hold the pixel data offset.
    uint32_t offset = ReadU32(bytes.data() + 10);
    if (offset != 0) return offset;
    return 14 + figures.headerSize + figures.maskBytes + 4 * figures.colourCount;
}

TEST(BitmapLoad, LaysOutBlockAndFillsFigures) {
    for (const LoadCase& c : LoadingCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = BuildBmp(c.file);
        Loaded loaded;
        Load(bytes, loaded);
        ASSERT_EQ(loaded.result, 1);
        const BitmapFigures& fig = loaded.figures;
        const uint8_t* block = loaded.block.data();
        EXPECT_EQ(fig.colourCount, c.expected.colourCount);
        EXPECT_EQ(fig.bitsOffset, c.expected.bitsOffset);
        EXPECT_EQ(fig.imageSize, c.expected.imageSize);
        // The block holds nothing past the bits.
        EXPECT_EQ(loaded.block.size(), size_t{c.expected.bitsOffset} + c.expected.imageSize);
        EXPECT_EQ(ReadU32(block + kUsedColoursField), c.expected.usedColoursInBlock);
        EXPECT_EQ(ReadU32(block + kImageSizeField), c.expected.imageSize);

        // The header as read (apart from the two fields filled in), then masks and table from
        // right after the header, then the bits from where the file says.
        std::vector<uint8_t> header(block, block + fig.headerSize);
        std::vector<uint8_t> fileHeader(bytes.begin() + 14, bytes.begin() + 14 + fig.headerSize);
        // Header bytes 20–23 and 32–35 are the image size and used colours fields; copying the
        // block's values into the file's copy leaves every other byte to be compared.
        std::copy(header.begin() + 20, header.begin() + 24, fileHeader.begin() + 20);
        std::copy(header.begin() + 32, header.begin() + 36, fileHeader.begin() + 32);
        EXPECT_EQ(header, fileHeader);
        // Masks and table are taken from right after the file's header whatever the pixel data
        // offset says, so a gap never enters the block.
        const size_t tableBytes = fig.bitsOffset - fig.headerSize;
        EXPECT_TRUE(std::equal(block + fig.headerSize, block + fig.bitsOffset,
                               bytes.begin() + 14 + fig.headerSize));
        EXPECT_EQ(tableBytes, c.file.table.size());
        const size_t bitsStart = BitsStartInFile(bytes, fig);
        // Keeps the comparison below inside the file's bytes.
        ASSERT_LE(bitsStart + fig.imageSize, bytes.size());
        EXPECT_TRUE(std::equal(block + fig.bitsOffset, block + fig.bitsOffset + fig.imageSize,
                               bytes.begin() + bitsStart));
    }
}

// With no size stated, the size is each row rounded up to whole 4-byte words, times the rows, a
// negative height counting as positive. {4, 9, 3}: 36 bits are 5 bytes, padded to 8, times 3 = 24;
// {24, 5, -3}: 15 bytes padded to 16, times 3 = 48; {1, 32, 1}: exactly 4 bytes.
TEST(BitmapLoad, ComputesImageSizeFromRowsOfWholeWords) {
    struct {
        uint16_t bitCount;
        int32_t width, height;
        uint32_t size;
    } cases[] = {{8, 3, 2, 8},  {24, 3, 2, 24}, {1, 33, 1, 8},   {1, 32, 1, 4},
                 {4, 9, 3, 24}, {16, 3, 1, 8},  {32, 3, 2, 24},  {8, 640, 480, 307200},
                 {24, 0, 7, 0}, {8, 7, 0, 0},   {24, 5, -3, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bitCount) + " bits " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        // Bit counts up to 8 get a full table of 2^bitCount quads; larger ones none.
        BmpFile f = Image(c.bitCount, c.width, c.height, c.bitCount <= 8 ? 1u << c.bitCount : 0,
                          c.size);
        Loaded loaded;
        Load(BuildBmp(f), loaded);
        ASSERT_EQ(loaded.result, 1);
        EXPECT_EQ(loaded.figures.imageSize, c.size);
    }
}

// The headers take one read each, the table one, and the bits pieces of at most 32,768 bytes.
TEST(BitmapLoad, ReadsBitsInPiecesOfAtMost32768Bytes) {
    struct {
        const char* name;
        int32_t width, height;
        uint32_t statedSize;
        std::vector<uint32_t> bitReads;
    } cases[] = {
        {"640x480", 640, 480, 0,
         {32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768, 12288}},
        {"exactly 32768", 32768, 1, 0, {32768}},
        {"32769", 4, 1, 32769, {32768, 1}},
        {"no bits", 0, 1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file carries as many bit bytes as will be read: the stated size, or width × height,
        // since rows of 8-bit pixels at these widths need no padding. A stated 32,769 above the
        // computed 4 is read whole; width 0 makes no read for bits at all.
        uint32_t size = c.statedSize ? c.statedSize : uint32_t(c.width) * uint32_t(c.height);
        BmpFile f = Image(8, c.width, c.height, 256, size);
        f.imageSize = c.statedSize;
        Loaded loaded;
        Load(BuildBmp(f), loaded);
        ASSERT_EQ(loaded.result, 1);
        // File header, info header and the 256-quad table come first, one read each.
        std::vector<uint32_t> expected = {14, 40, 1024};
        expected.insert(expected.end(), c.bitReads.begin(), c.bitReads.end());
        EXPECT_EQ(loaded.reads, expected);
    }
}

// Offset 2 points into the file header itself; the 12 bytes of the one 4-pixel row are still taken
// from byte 2 of the file, behind the headers already read.
TEST(BitmapLoad, ReadsBitsFromAnOffsetIntoTheHeaders) {
    BmpFile f = Image(24, 4, 1, 0, 12);
    f.pixelDataOffset = 2;
    const std::vector<uint8_t> bytes = BuildBmp(f);
    Loaded loaded;
    Load(bytes, loaded);
    ASSERT_EQ(loaded.result, 1);
    EXPECT_TRUE(std::equal(loaded.block.data() + 40, loaded.block.data() + 52, bytes.begin() + 2));
}

// The stretch call must not look for a profile outside the block, nor open a file it names.
TEST(BitmapLoad, ColourProfilesOfLongHeadersAreDropped) {
    struct {
        const char* name;
        // Only the third case's colour space value stays; the other two come back as the expected
        // value with the profile offset and size cleared.
        uint32_t colourSpace, expected;
    } cases[] = {{"embedded", 0x4D424544, 0x73524742},
                 {"linked", 0x4C494E4B, 0x73524742},
                 {"Windows colour space", 0x57696E20, 0x57696E20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmpFile f = Image(24, 1, 1, 0, 4);
        f.headerSize = 124;
        f.headerTail = Sequence(84, 1);
        // Tail byte i is header byte 40 + i, so tail bytes 16, 72 and 76 are read back at 56, 112
        // and 116 below.
        for (int i = 0; i < 4; ++i) {
            f.headerTail[16 + i] = static_cast<uint8_t>(c.colourSpace >> (8 * i));
            f.headerTail[72 + i] = static_cast<uint8_t>(200 >> (8 * i));  // profile offset
            f.headerTail[76 + i] = static_cast<uint8_t>(i == 1 ? 1 : 0);  // profile size 256
        }
        Loaded loaded;
        Load(BuildBmp(f), loaded);
        ASSERT_EQ(loaded.result, 1);
        const uint8_t* header = loaded.block.data();
        EXPECT_EQ(ReadU32(header + 56), c.expected);
        const bool dropped = c.expected != c.colourSpace;
        EXPECT_EQ(ReadU32(header + 112), dropped ? 0u : 200u);
        EXPECT_EQ(ReadU32(header + 116), dropped ? 0u : 256u);
    }
}

// The file ends 10 bytes into a 1024-byte table; width 0 needs no bits, so loading still succeeds,
// the colour count stays 256 and the table's unread bytes are zero in the block.
TEST(BitmapLoad, ColourTableCutShortIsNoFailureByItself) {
    BmpFile f = Image(8, 0, 1, 0, 0);
    f.table = Sequence(10, 1);
    Loaded loaded;
    Load(BuildBmp(f), loaded);
    ASSERT_EQ(loaded.result, 1);
    EXPECT_EQ(loaded.figures.colourCount, 256u);
    // Sequence starts at 1, so the tenth table byte is 10.
    EXPECT_EQ(loaded.block.data()[40 + 9], 10);
    EXPECT_EQ(loaded.block.data()[40 + 10], 0);  // never read: zero, not left-over memory
}

struct RefusedCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Built(BmpFile f) { return BuildBmp(f); }

// Each refused file is a good one with a single change made to a copy before it is built.
template <typename Change>
std::vector<uint8_t> Changed(BmpFile f, Change change) {
    change(f);
    return BuildBmp(f);
}

std::vector<RefusedCase> RefusedCases() {
    // rgb is 78 bytes (14 + 40 + two 12-byte rows), so a stated size of 12 falls below its rows
    // and a header size of 108 runs past its end; pal adds a 1024-byte table and 8 bit bytes.
    const BmpFile rgb = Image(24, 3, 2, 0, 24);
    const BmpFile pal = Image(8, 3, 2, 256, 8);
    // One byte short of the 24 bit bytes.
    std::vector<uint8_t> cut = Built(rgb);
    cut.pop_back();
    std::vector<uint8_t> shortHeader = Built(rgb);
    // 53 bytes is 14 + 39: one short of the 40-byte info header.
    shortHeader.resize(53);
    std::vector<uint8_t> shortFileHeader = Built(rgb);
    // One byte short of the 14-byte file header.
    shortFileHeader.resize(13);
    return {
        {"empty file", {}},
        {"13 bytes", shortFileHeader},
        {"not BM", Changed(rgb, [](BmpFile& f) { f.type = "MB"; })},
        {"info header cut short", shortHeader},
        {"bits cut short", cut},
        {"header size 12", Changed(rgb, [](BmpFile& f) { f.headerSize = 12; })},
        {"header size 0", Changed(rgb, [](BmpFile& f) { f.headerSize = 0; })},
        {"header size 16", Changed(rgb, [](BmpFile& f) { f.headerSize = 16; })},
        {"header size 64", Changed(rgb, [](BmpFile& f) {
             // The tail makes the file hold all 64 header bytes, so this size is refused for its
             // value, not for want of bytes.
             f.headerSize = 64;
             f.headerTail = Sequence(24);
         })},
        {"header size larger than the file", Changed(rgb, [](BmpFile& f) { f.headerSize = 108; })},
        {"header size 0xFFFFFFFF", Changed(rgb, [](BmpFile& f) { f.headerSize = 0xFFFFFFFF; })},
        {"bit count 0", Changed(rgb, [](BmpFile& f) { f.bitCount = 0; })},
        {"bit count 2", Changed(rgb, [](BmpFile& f) { f.bitCount = 2; })},
        {"bit count 48", Changed(rgb, [](BmpFile& f) { f.bitCount = 48; })},
        {"run-length 8 with 4 bits", Changed(pal, [](BmpFile& f) {
             // Run-length 8 is refused with 4-bit pixels.
             f.compression = kRle8;
             f.bitCount = 4;
         })},
        {"masks with 24 bits", Changed(rgb, [](BmpFile& f) { f.compression = kColourMasks; })},
        {"JPEG compression", Changed(rgb, [](BmpFile& f) { f.compression = 4; })},
        {"257 used colours", Changed(pal, [](BmpFile& f) { f.usedColours = 257; })},
        {"65536 used colours", Changed(pal, [](BmpFile& f) { f.usedColours = 65536; })},
        {"stated size below the rows", Changed(rgb, [](BmpFile& f) { f.imageSize = 12; })},
        {"top-down run-length", Changed(pal, [](BmpFile& f) {
             // Run-length bits are refused top-down even with their size stated.
             f.compression = kRle8;
             f.imageSize = 8;
             f.height = -2;
         })},
        {"negative width", Changed(rgb, [](BmpFile& f) { f.width = -3; })},
        {"height INT_MIN", Changed(rgb, [](BmpFile& f) { f.height = INT_MIN; })},
        {"rows beyond the file", Changed(rgb, [](BmpFile& f) { f.height = 1000; })},
        {"image of 40,000 x 40,000", Changed(pal, [](BmpFile& f) {
             // 40,000 rows of 40,000 8-bit pixels need 1,600,000,000 bytes, against the 8 the file
             // holds.
             f.width = 40000;
             f.height = 40000;
         })},
        {"stated size beyond the file", Changed(pal, [](BmpFile& f) {
             f.compression = kRle8;
             f.imageSize = 0xFFFFFFF0;
         })},
        {"pixel data offset beyond the file", Changed(rgb, [](BmpFile& f) {
             // Far past the end of a 78-byte file.
             f.pixelDataOffset = 100000;
         })},
    };
}

TEST(BitmapLoad, RefusesFilesItCannotDrawCorrectly) {
    for (const RefusedCase& c : RefusedCases()) {
        SCOPED_TRACE(c.name);
        Loaded loaded;
        Load(c.bytes, loaded);
        // A refusal is result 0; no case looks at the block or figures afterwards.
        EXPECT_EQ(loaded.result, 0);
    }
}

// ReadLargeBlock returns the length only when every byte came, else 0: a zero length gives 0,
// 69,999 bytes of 70,000 give 0, and a read one byte longer than the 32,768 available gives 0.
TEST(BitmapLoad, ReadLargeBlockReturnsLengthOnlyWhenEverythingCame) {
    const std::vector<uint8_t> data = Sequence(70000);
    std::vector<uint8_t> into(70000);
    struct {
        uint32_t available, length, result;
    } cases[] = {{70000, 70000, 70000}, {70000, 0, 0}, {69999, 70000, 0},
                 {32768, 32769, 0},     {32768, 32768, 32768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.available) + " " + std::to_string(c.length));
        MemorySource source(data.data(), c.available);
        EXPECT_EQ(ReadLargeBlock(source, into.data(), c.length), c.result);
    }
}

// Table quads are blue, green, red and a fourth byte: {10, 20, 30, 0} gives red 30, green 20, blue
// 10, and the 99 in the second quad's fourth byte does not reach flags, which stay 0. usedColours
// 2 limits the palette to two entries.
TEST(BitmapPalette, TakesRedGreenBlueFromTheTableInOrder) {
    BmpFile f = Image(8, 1, 1, 0, 4);
    f.usedColours = 2;
    f.table = {10, 20, 30, 0, 1, 2, 3, 99};
    Loaded loaded;
    Load(BuildBmp(f), loaded);
    ASSERT_EQ(loaded.result, 1);
    BitmapPalette palette;
    PaletteFromBlock(loaded.block, loaded.figures, palette);
    ASSERT_EQ(palette.count, 2u);
    EXPECT_EQ(palette.entries[0].red, 30);
    EXPECT_EQ(palette.entries[0].green, 20);
    EXPECT_EQ(palette.entries[0].blue, 10);
    EXPECT_EQ(palette.entries[0].flags, 0);
    EXPECT_EQ(palette.entries[1].red, 3);
    EXPECT_EQ(palette.entries[1].blue, 1);
    EXPECT_EQ(palette.entries[1].flags, 0);
}

// The 24-bit file has no table, and the 12 mask bytes of the 16-bit file are not taken as colours,
// so both give a palette count of 0.
TEST(BitmapPalette, NoTableMeansTheDefaultPaletteAndMasksAreNoColours) {
    BmpFile masks = Image(16, 3, 2, 0, 16);
    masks.compression = kColourMasks;
    masks.table = Sequence(12, 50);
    for (const BmpFile& f : {Image(24, 3, 2, 0, 24), masks}) {
        Loaded loaded;
        Load(BuildBmp(f), loaded);
        ASSERT_EQ(loaded.result, 1);
        BitmapPalette palette;
        PaletteFromBlock(loaded.block, loaded.figures, palette);
        EXPECT_EQ(palette.count, 0u);
    }
}

}  // namespace
