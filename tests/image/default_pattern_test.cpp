// The shipped default pattern: an 8-bit, 256-colour image the program can tile, with
// enough fine detail and colour for the eyes to lock on.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>

#include "image/dib.h"
#include "image/dibfile.h"

namespace {

TEST(ImageDefaultPattern, IsAnEightBitImageWithFineColourfulDetail) {
  const std::string path = std::string(STEREX_DATA_DIR) + "/default.BMP";
  DibReadError why = DibReadError::None;
  PackedDib dib = DibReadFile(path.c_str(), &why);
  ASSERT_NE(dib, nullptr) << DibReadErrorText(why);
  EXPECT_EQ(DibHeaderSize(dib), 40u);
  EXPECT_EQ(DibBitCount(dib), 8);
  EXPECT_EQ(DibWidth(dib), 128);
  EXPECT_EQ(DibHeight(dib), 128);
  EXPECT_EQ(DibNumColors(dib), 256u);

  // The colours: many distinct ones, not a grey ramp.
  const BYTE* table = dib + DibHeaderSize(dib);
  std::set<DWORD> colours;
  int saturated = 0;
  for (int i = 0; i < 256; ++i) {
    const BYTE* e = table + 4 * i;
    colours.insert(e[0] | (e[1] << 8) | (e[2] << 16));
    const int hi = std::max({e[0], e[1], e[2]});
    const int lo = std::min({e[0], e[1], e[2]});
    saturated += hi - lo >= 96;
  }
  EXPECT_GE(colours.size(), 240u);
  EXPECT_GE(saturated, 200);

  // The pixels: most of the palette in use, and neighbours that mostly differ.
  const BYTE* bits = DibBits(dib);
  const DWORD row_bytes = DibRowBytes(dib);
  std::array<int, 256> uses{};
  int equal_neighbours = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      ++uses[bits[y * row_bytes + x]];
      if (x > 0) equal_neighbours += bits[y * row_bytes + x] == bits[y * row_bytes + x - 1];
    }
  }
  int used = 0;
  for (int n : uses) used += n > 0;
  EXPECT_GE(used, 224);
  EXPECT_LT(equal_neighbours, 128 * 127 / 8);

  // No row repeats another: no vertical period inside the pattern.
  std::set<std::string> rows;
  for (int y = 0; y < 128; ++y) {
    rows.emplace(reinterpret_cast<const char*>(bits + y * row_bytes), 128);
  }
  EXPECT_EQ(rows.size(), 128u);
  DibFree(dib);
}

}  // namespace
