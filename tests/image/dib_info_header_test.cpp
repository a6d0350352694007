// Images under every header kind the reader takes, copied under the 40-byte header: the
// same sizes, colours and pixels.
#include "image/dib_info_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "bmp_builder.h"
#include "image/dibfile.h"

namespace {

namespace fs = std::filesystem;

// The 36-byte header is the shortest that holds a colours-used count, and the 12-byte one has
// 3-byte colours, so between them the cases cover a short table and one that must be spread out to
// 4-byte entries.
TEST(DibInfoHeader, EveryHeaderKindKeepsItsColoursAndPixels) {
  const struct {
    std::uint32_t header;
    std::uint16_t bits;
    std::uint32_t clrUsed;
  } cases[] = {{12, 8, 0}, {16, 8, 0},  {16, 4, 0},  {36, 8, 20}, {40, 1, 0},
               {64, 8, 0}, {124, 8, 7}, {16, 24, 0}, {12, 4, 0}};
  const fs::path file = fs::path(testing::TempDir()) / "dib-info-header.bmp";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.header << "-byte header, " << c.bits << " bits");
    imagetest::BmpLayout layout;
    layout.header_size = c.header;
    // 13 pixels leave padding at every depth used here: 16 bytes a row at 8 bits, 8 at 4 bits, 40
    // at 24 bits and 4 at 1 bit.
    layout.width = 13;
    layout.height = 5;
    layout.bit_count = c.bits;
    layout.clr_used = c.clrUsed;
    ASSERT_TRUE(imagetest::write_bmp(file.string(), layout));
    PackedDib in = DibReadFile(file.c_str());
    ASSERT_NE(in, nullptr);
    PackedDib out = DibWithInfoHeader(in);
    ASSERT_NE(out, nullptr);

    EXPECT_EQ(DibHeaderSize(out), 40u);
    EXPECT_EQ(DibWidth(out), 13);
    EXPECT_EQ(DibHeight(out), 5);
    EXPECT_EQ(DibBitCount(out), c.bits);
    ASSERT_EQ(DibNumColors(out), DibNumColors(in));
    const bool core = c.header == 12;
    for (DWORD i = 0; i < DibNumColors(in); ++i) {
      const BYTE* from = in + c.header + i * (core ? 3 : 4);
      const BYTE* to = out + 40 + i * 4;
      EXPECT_EQ(std::memcmp(from, to, 3), 0) << "colour " << i;
      // A core colour has no fourth byte to copy, so the new entry must hold 0 there.
      EXPECT_EQ(to[3], core ? 0 : from[3]) << "colour " << i;
    }
    const DWORD rows = DibRowBytes(in) * DibHeight(in);
    EXPECT_EQ(DibRowBytes(out), DibRowBytes(in));
    // Whole rows are compared, so the padding bytes must be carried over too.
    EXPECT_EQ(std::memcmp(DibBits(out), DibBits(in), rows), 0);
    DibFree(out);
    DibFree(in);
  }
  fs::remove(file);
}

}  // namespace
