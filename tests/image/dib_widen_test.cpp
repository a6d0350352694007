// Widening an 8-bit image by repeating its columns.
#include "image/dib_widen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/dib.h"

namespace {

struct Freed {
  void operator()(BYTE* dib) const { DibFree(dib); }
};
using Image = std::unique_ptr<BYTE, Freed>;

// Column c of row r holds c + 10 r, so each output pixel names its source column.
Image Numbered(int width, int height) {
  Image dib(
      DibCreate(nullptr, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)));
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) DibBits(dib.get())[r * DibRowBytes(dib.get()) + c] = c + 10 * r;
  return dib;
}

TEST(DibWiden, EachColumnTakesTheSourceColumnUnderItsCentre) {
  struct Case {
    int from, to;
    std::vector<int> sources;  // the source column of each new column
  } const cases[] = {
      {3, 3, {0, 1, 2}},
      {3, 6, {0, 0, 1, 1, 2, 2}},
      {2, 8, {0, 0, 0, 0, 1, 1, 1, 1}},
      {2, 5, {0, 0, 1, 1, 1}},  // centres at 0.2, 0.6, 1.0, 1.4, 1.8 of the source
      {4, 6, {0, 1, 1, 2, 3, 3}},
      {4, 2, {1, 3}},  // narrower: every second column
  };
  for (const Case& c : cases) {
    Image in = Numbered(c.from, 3);
    Image out(DibWidenColumns(in.get(), static_cast<std::int16_t>(c.to)));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(DibWidth(out.get()), c.to);
    ASSERT_EQ(DibHeight(out.get()), 3);
    for (int r = 0; r < 3; ++r) {
      for (int i = 0; i < c.to; ++i) {
        EXPECT_EQ(DibBits(out.get())[r * DibRowBytes(out.get()) + i], c.sources[i] + 10 * r)
            << c.from << " to " << c.to << ", column " << i << " row " << r;
      }
    }
  }
}

// 64 columns to 182, as a 64-pixel pattern is widened to a 182-pixel strip: in order, each
// source column two or three times, none left out.
TEST(DibWiden, UnevenWideningRepeatsEveryColumnInOrder) {
  Image in = Numbered(64, 1);
  Image out(DibWidenColumns(in.get(), 182));
  std::vector<int> count(64, 0);
  int last = 0;
  for (int i = 0; i < 182; ++i) {
    const int source = DibBits(out.get())[i];
    ASSERT_GE(source, last);
    last = source;
    ++count[source];
  }
  for (int n : count) EXPECT_TRUE(n == 2 || n == 3) << n;
}

TEST(DibWiden, KeepsTheHeaderAndColourTable) {
  Image in = Numbered(5, 2);
  BYTE* table = in.get() + DibHeaderSize(in.get());
  table[4 * 7] = 11, table[4 * 7 + 1] = 22, table[4 * 7 + 2] = 33;
  Image out(DibWidenColumns(in.get(), 13));
  ASSERT_EQ(DibHeaderSize(out.get()), DibHeaderSize(in.get()));
  EXPECT_EQ(DibNumColors(out.get()), DibNumColors(in.get()));
  EXPECT_EQ(std::memcmp(in.get() + DibHeaderSize(in.get()), out.get() + DibHeaderSize(out.get()),
                        DibPaletteSize(in.get())),
            0);
  EXPECT_EQ(DibRowBytes(out.get()), 16u);
}

// The first columns, each repeated: a whole factor gives what widening to that multiple
// gives, and columns past the image's width are not invented.
TEST(DibWiden, RepeatedColumns) {
  Image in = Numbered(5, 2);
  Image all(DibRepeatColumns(in.get(), 3, 5));
  Image widened(DibWidenColumns(in.get(), 15));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(std::memcmp(all.get(), widened.get(), DibBits(all.get()) - all.get() + 2 * 16), 0);
  struct Case {
    int factor, columns;
    std::vector<int> sources;
  } const cases[] = {{2, 2, {0, 0, 1, 1}}, {3, 1, {0, 0, 0}}, {1, 9, {0, 1, 2, 3, 4}}};
  for (const Case& c : cases) {
    Image out(DibRepeatColumns(in.get(), c.factor, c.columns));
    ASSERT_EQ(DibWidth(out.get()), c.sources.size());
    for (int r = 0; r < 2; ++r) {
      for (std::size_t i = 0; i < c.sources.size(); ++i)
        EXPECT_EQ(DibBits(out.get())[r * DibRowBytes(out.get()) + i], c.sources[i] + 10 * r);
    }
  }
  EXPECT_EQ(DibRepeatColumns(in.get(), 8, 0), nullptr);
  Image wide = Numbered(4096, 1);
  EXPECT_EQ(DibRepeatColumns(wide.get(), 8, 4096), nullptr);  // 32768 columns
  EXPECT_NE(Image(DibRepeatColumns(wide.get(), 8, 4095)), nullptr);
}

TEST(DibWiden, RefusesNoWidthAndOtherDepths) {
  Image in = Numbered(5, 2);
  EXPECT_EQ(DibWidenColumns(in.get(), 0), nullptr);
  EXPECT_EQ(DibWidenColumns(in.get(), -3), nullptr);
  in.get()[14] = 24;  // the bit count
  EXPECT_EQ(DibWidenColumns(in.get(), 10), nullptr);
}

}  // namespace
