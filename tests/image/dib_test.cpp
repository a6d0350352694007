// The packed DIB: header accessors, both creation modes, release and centre addressing.
#include "image/dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "kernel_exhaustion.h"
#include "platform/kernel/kernel.h"

namespace {

std::uint32_t le32(const BYTE* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);  // the test machine is little-endian, like the format
  return v;
}
std::uint16_t le16(const BYTE* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// Works only for images in a global block, such as those DibCreate returns; the plain buffers
// built below have no handle to look up.
DWORD block_size(const BYTE* dib) {
  return w16::GlobalSize(w16::GlobalHandle(dib));
}

// An information-header image of the given header size in a plain buffer, for the
// accessors (which never care where a block lives).
std::vector<BYTE> info_header(DWORD header_size, std::int32_t width, std::int32_t height,
                              WORD bit_count, DWORD clr_used) {
  // Room for 256 four-byte colours and some slack. The 0xEE filler shows up if an accessor reads a
  // field that was never set.
  std::vector<BYTE> block(header_size + 1024 + 64, 0xEE);
  std::memcpy(block.data(), &header_size, 4);
  std::memcpy(block.data() + 4, &width, 4);
  std::memcpy(block.data() + 8, &height, 4);
  std::memcpy(block.data() + 14, &bit_count, 2);
  // A shorter header has no such field, so these bytes stay 0xEE and an accessor that read them
  // anyway would report a huge colour count.
  if (header_size >= 36) std::memcpy(block.data() + 32, &clr_used, 4);
  return block;
}

// Builds the 12-byte header, whose width and height are 16-bit fields at offsets 4 and 6, with
// planes at 8 and bit count at 10. The 768 bytes after it hold 256 colours of 3 bytes.
std::vector<BYTE> core_header(WORD width, WORD height, WORD bit_count) {
  std::vector<BYTE> block(12 + 768 + 64, 0);
  const DWORD size = 12;
  std::memcpy(block.data(), &size, 4);
  std::memcpy(block.data() + 4, &width, 2);
  std::memcpy(block.data() + 6, &height, 2);
  const WORD planes = 1;
  std::memcpy(block.data() + 8, &planes, 2);
  std::memcpy(block.data() + 10, &bit_count, 2);
  return block;
}

TEST(ImageDib, GreySurfaceHasTheDocumentedLayout) {
  PackedDib dib = DibCreate(nullptr, 640, 480);
  ASSERT_NE(dib, nullptr);
  // 40 bytes of header, 1024 of colour table and 640 * 480 = 307200 of pixels.
  EXPECT_EQ(block_size(dib), 308264u);
  EXPECT_EQ(DibBits(dib) - dib, 1064);
  EXPECT_EQ(DibHeaderSize(dib), 40u);
  EXPECT_EQ(DibWidth(dib), 640);
  EXPECT_EQ(DibHeight(dib), 480);
  EXPECT_EQ(DibBitCount(dib), 8);
  EXPECT_EQ(DibNumColors(dib), 256u);
  EXPECT_EQ(DibPaletteSize(dib), 1024u);
  EXPECT_EQ(DibRowBytes(dib), 640u);

  struct Field {
    int offset;
    int width;
    std::uint32_t value;
  } fields[] = {{0, 4, 40}, {4, 4, 640}, {8, 4, 480}, {12, 2, 1}, {14, 2, 8}, {16, 4, 0},
                {20, 4, 0}, {24, 4, 75}, {28, 4, 75}, {32, 4, 0}, {36, 4, 0}};
  for (const Field& f : fields) {
    const std::uint32_t got = f.width == 4 ? le32(dib + f.offset) : le16(dib + f.offset);
    EXPECT_EQ(got, f.value) << "header field at offset " << f.offset;
  }
  // The default colour table is a grey ramp, so a pixel's value is also its grey level; the fourth
  // byte of an entry stays zero.
  for (int i = 0; i < 256; ++i) {
    const BYTE* entry = dib + 40 + 4 * i;
    ASSERT_TRUE(entry[0] == i && entry[1] == i && entry[2] == i && entry[3] == 0)
        << "colour entry " << i;
  }
  const BYTE entry200[] = {200, 200, 200, 0};
  EXPECT_EQ(std::memcmp(dib + 40 + 200 * 4, entry200, 4), 0);
  const BYTE* bits = DibBits(dib);
  for (DWORD i = 0; i < 640u * 480u; ++i) ASSERT_EQ(bits[i], 0) << "pixel byte " << i;
  DibFree(dib);
}

TEST(ImageDib, RowsArePaddedToFourBytesAndPaddingStaysZero) {
  PackedDib dib = DibCreate(nullptr, 801, 3);
  ASSERT_NE(dib, nullptr);
  // 801 pixels of 8 bits are 6408 bits, which round up to 201 groups of 32 bits, or 804 bytes.
  EXPECT_EQ(DibRowBytes(dib), 804u);
  EXPECT_EQ(block_size(dib), 1064u + 804u * 3u);
  // Fill every pixel in range through the centre-addressed accessor.
  for (int y = 1 - 3; y <= 0; ++y) {
    // Column is x + 400 here, so this range covers 0 to 800. With three rows, y runs from -2 to 0,
    // because the centre row of an odd height lies above the middle.
    for (int x = -400; x <= 400; ++x) DibPutPixel(dib, x, y, 0xFF);
  }
  const BYTE* bits = DibBits(dib);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 804; ++col) {
      // Columns 801 to 803 are padding: no coordinate in range reaches them, so they must keep the
      // zero they were created with.
      ASSERT_EQ(bits[row * 804 + col], col < 801 ? 0xFF : 0) << "row " << row << " col " << col;
    }
  }
  DibFree(dib);
}

TEST(ImageDib, CopyOfInfoHeaderTemplateKeepsEverythingButTheSize) {
  PackedDib pattern = DibCreate(nullptr, 128, 128);
  ASSERT_NE(pattern, nullptr);
  // Make the template distinctive: its own colours, resolution and other fields.
  for (int i = 0; i < 1024; ++i) pattern[40 + i] = static_cast<BYTE>(i * 13 + 1);
  const DWORD fields[][2] = {{20, 16384}, {24, 2835}, {28, 1417}, {36, 77}};
  // Values that differ from what DibCreate puts in a new grey image, so a header rebuilt from
  // defaults instead of copied would fail the comparison.
  for (const auto& f : fields) std::memcpy(pattern + f[0], &f[1], 4);
  // A nonzero pixel in the template; the new picture must start with zero pixels rather than the
  // template's.
  DibPutPixel(pattern, 0, 0, 9);

  PackedDib picture = DibCreate(pattern, 800, 600);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(block_size(picture), 481064u);
  EXPECT_EQ(le32(picture + 4), 800u);
  EXPECT_EQ(le32(picture + 8), 600u);
  // Only the width and height, bytes 4 to 11, may differ, so the comparison starts at 12 and runs
  // to the end of the colour table at 1064.
  EXPECT_EQ(std::memcmp(picture + 12, pattern + 12, 1064 - 12), 0)
      << "header fields after the size and the colour table are the template's";
  const BYTE* bits = DibBits(picture);
  for (DWORD i = 0; i < 800u * 600u; ++i) ASSERT_EQ(bits[i], 0) << "pixel byte " << i;
  DibFree(picture);
  DibFree(pattern);
}

TEST(ImageDib, CopyOfCoreHeaderTemplateUsesSixteenBitSizeFields) {
  std::vector<BYTE> templ = core_header(7, 7, 8);
  for (int i = 0; i < 768; ++i) templ[12 + i] = static_cast<BYTE>(i * 5 + 2);
  PackedDib copy = DibCreate(templ.data(), 10, 3);
  // The template is a plain vector here, so a template need not live in a global block.
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(DibBits(copy) - copy, 12 + 768) << "3-byte colour entries";
  // Ten 8-bit pixels are padded to 12 bytes a row, after 12 bytes of header and 768 of colours.
  EXPECT_EQ(block_size(copy), 780u + 12u * 3u);
  EXPECT_EQ(le16(copy + 4), 10);
  EXPECT_EQ(le16(copy + 6), 3);
  EXPECT_EQ(le16(copy + 8), 1) << "planes untouched";
  EXPECT_EQ(le16(copy + 10), 8) << "bit count untouched";
  EXPECT_EQ(std::memcmp(copy + 12, templ.data() + 12, 768), 0);
  EXPECT_EQ(DibWidth(copy), 10);
  EXPECT_EQ(DibHeight(copy), 3);
  EXPECT_EQ(DibRowBytes(copy), 12u);
  DibFree(copy);
}

// Each case changes what decides the layout. Colours used counts only from a 36-byte header on,
// the first that holds the whole field, and core entries take 3 bytes instead of 4. Rows round up
// to 32 bits: 33 one-bit pixels take 8 bytes, five 24-bit pixels 120 bits and so 16 bytes, and
// five 4-bit pixels 20 bits and so 4 bytes.
TEST(ImageDib, ColourTableFollowsHeaderKindBitCountAndColoursUsed) {
  struct Case {
    const char* what;
    std::vector<BYTE> block;
    DWORD colours;
    DWORD palette_bytes;
    DWORD row_bytes;
  } cases[] = {
      {"8-bit, 40-byte header", info_header(40, 5, 3, 8, 0), 256, 1024, 8},
      {"colours used 16", info_header(40, 5, 3, 8, 16), 16, 64, 8},
      {"colours used ignored in a 16-byte header", info_header(16, 5, 3, 8, 16), 256, 1024, 8},
      {"colours used ignored in a 35-byte header", info_header(35, 5, 3, 8, 16), 256, 1024, 8},
      {"colours used read from a 36-byte header", info_header(36, 5, 3, 8, 16), 16, 64, 8},
      {"24-bit has no table", info_header(40, 5, 3, 24, 0), 0, 0, 16},
      {"24-bit with colours used", info_header(124, 5, 3, 24, 2), 2, 8, 16},
      {"1-bit", info_header(40, 33, 3, 1, 0), 2, 8, 8},
      {"4-bit", info_header(108, 9, 3, 4, 0), 16, 64, 8},
      {"core 8-bit", core_header(5, 3, 8), 256, 768, 8},
      {"core 24-bit", core_header(5, 3, 24), 0, 0, 16},
      {"core 4-bit", core_header(5, 3, 4), 16, 48, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BYTE* dib = c.block.data();
    EXPECT_EQ(DibNumColors(dib), c.colours);
    EXPECT_EQ(DibPaletteSize(dib), c.palette_bytes);
    EXPECT_EQ(DibBits(dib) - dib, static_cast<std::ptrdiff_t>(DibHeaderSize(dib) + c.palette_bytes))
        << "a longer header is skipped whole";
    EXPECT_EQ(DibRowBytes(dib), c.row_bytes);
    // A core header stores the width in 16 bits; reading 32 there would take in the height as
    // well.
    EXPECT_EQ(DibWidth(dib), DibHeaderSize(dib) == 12 ? le16(dib + 4) : le32(dib + 4));
    EXPECT_EQ(DibHeight(dib), 3);
  }
}

// Rows are stored bottom up, and the expected places follow row = height / 2 - 1 - y and column =
// width / 2 + x, with whole-number division. For 801 by 7 at (-400, -4) that gives row 3 - 1 + 4 =
// 6 and column 400 - 400 = 0.
TEST(ImageDib, CentreAddressingReachesTheDocumentedBytes) {
  struct Case {
    std::int16_t width, height, x, y;
    int stored_row, column;
  } cases[] = {
      {640, 480, 0, 0, 239, 320}, {640, 480, -320, -240, 479, 0}, {640, 480, 319, 239, 0, 639},
      {5, 3, 0, 0, 0, 2},         {5, 3, -2, -2, 2, 0},           {5, 3, 2, 0, 0, 4},
      {801, 7, -400, -4, 6, 0},   {801, 7, 400, 2, 0, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " at (" << c.x << ", " << c.y << ")");
    PackedDib dib = DibCreate(nullptr, c.width, c.height);
    ASSERT_NE(dib, nullptr);
    DibPutPixel(dib, c.x, c.y, 250);
    const BYTE* bits = DibBits(dib);
    const DWORD expected = c.stored_row * DibRowBytes(dib) + c.column;
    EXPECT_EQ(bits[expected], 250);
    // Counting over the whole pixel area, padding included, catches a write that also lands
    // somewhere else.
    DWORD nonzero = 0;
    for (DWORD i = 0; i < DibRowBytes(dib) * c.height; ++i) nonzero += bits[i] != 0;
    EXPECT_EQ(nonzero, 1u) << "exactly one byte written";
    EXPECT_EQ(DibGetPixel(dib, c.x, c.y), 250);
    DibFree(dib);
  }
}

TEST(ImageDib, PutPixelStoresTheLowEightBits) {
  PackedDib dib = DibCreate(nullptr, 640, 480);
  ASSERT_NE(dib, nullptr);
  // 300 is 0x12C, which leaves 0x2C = 44, and -1 leaves 255; values outside a byte wrap rather
  // than clamp.
  const int values[][2] = {{300, 44}, {256, 0}, {-1, 255}, {255, 255}, {0x1234, 0x34}};
  for (const auto& v : values) {
    DibPutPixel(dib, 5, -7, v[0]);
    EXPECT_EQ(DibGetPixel(dib, 5, -7), v[1]) << "value " << v[0];
  }
  DibFree(dib);
}

TEST(ImageDib, CreateRefusesSizesThatAreNotPositive) {
  PackedDib pattern = DibCreate(nullptr, 4, 4);
  ASSERT_NE(pattern, nullptr);
  // Two negative sides have a positive product, so the last pair would pass a check made on the
  // area alone. Both creation modes must refuse each pair.
  const std::int16_t sizes[][2] = {{0, 10}, {10, 0}, {-1, 10}, {10, -5}, {-32768, -32768}};
  for (const auto& s : sizes) {
    EXPECT_EQ(DibCreate(nullptr, s[0], s[1]), nullptr) << s[0] << " by " << s[1];
    EXPECT_EQ(DibCreate(pattern, s[0], s[1]), nullptr) << s[0] << " by " << s[1] << " copy";
  }
  DibFree(pattern);
}

TEST(ImageDib, CreateGivesNullWhenNoBlockCanBeHad) {
  PackedDib pattern = DibCreate(nullptr, 4, 4);
  ASSERT_NE(pattern, nullptr);
  {
    // The template is created before the handles run out, since creation is what must fail inside
    // this scope. Leaving the scope gives the handles back, which the creation after it depends
    // on.
    imagetest::AllHandlesTaken full;
    ASSERT_GT(full.count(), 0u);
    EXPECT_EQ(DibCreate(nullptr, 640, 480), nullptr);
    EXPECT_EQ(DibCreate(pattern, 800, 600), nullptr);
  }
  PackedDib again = DibCreate(pattern, 8, 8);
  EXPECT_NE(again, nullptr) << "memory is back once the handles are";
  DibFree(again);
  DibFree(pattern);
}

TEST(ImageDib, FreeReleasesTheBlock) {
  PackedDib dib = DibCreate(nullptr, 16, 16);
  ASSERT_NE(dib, nullptr);
  // The handle has to be fetched while the block is alive, because after the release the address
  // can no longer be used to find it.
  const w16::HGLOBAL mem = w16::GlobalHandle(dib);
  ASSERT_NE(mem, 0);
  DibFree(dib);
  EXPECT_EQ(w16::GlobalSize(mem), 0u) << "the handle no longer names a block";
}

}  // namespace
