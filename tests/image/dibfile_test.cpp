// BMP files: what the writer puts on disk, how the block moves in transfers, what the
// reader accepts and each refusal with its own reason.
#include "image/dibfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "image/dib.h"
#include "image/dibfile_io.h"
#include "kernel_exhaustion.h"
#include "platform/kernel/kernel.h"

namespace fs = std::filesystem;
using imagetest::BmpLayout;
using imagetest::make_bmp;

namespace {

// Records every transfer the reader and writer make, and can make one come short.
struct TransferLog {
  // Byte counts as they were asked for, one entry per call, so a test can compare the exact
  // sequence of transfers.
  std::vector<w16::UINT> reads;
  std::vector<w16::UINT> writes;
  // The handle of the latest transfer. It outlives the call under test, which lets a test try to
  // close it again; HFILE_ERROR means no transfer took place.
  w16::HFILE last_file = w16::HFILE_ERROR;
  int short_read_at = -1;  // index of the read that brings one byte less
};
// A global because the hooks are plain functions with no object to reach. SetUp resets it, so no
// test sees another's transfers.
TransferLog g_log;

// Passes the read on to the real call after logging it. The index is compared before the push, so
// short_read_at = 0 cuts the first read; the log keeps the full count even when one byte less is
// fetched.
w16::UINT logged_read(w16::HFILE file, void* buffer, w16::UINT count) {
  g_log.last_file = file;
  const bool cut = static_cast<int>(g_log.reads.size()) == g_log.short_read_at;
  g_log.reads.push_back(count);
  return w16::_lread(file, buffer, cut ? count - 1 : count);
}

w16::UINT logged_write(w16::HFILE file, const void* buffer, w16::UINT count) {
  g_log.last_file = file;
  g_log.writes.push_back(count);
  return w16::_lwrite(file, buffer, count);
}

// Gives each test an empty directory of its own and routes the reader's and writer's transfers
// through the logging hooks. The hooks are process-wide state, so TearDown has to put the real
// calls back for tests outside this fixture.
class ImageDibFile : public testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::path(testing::TempDir()) / "image-dibfile-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so templ holds the real directory name only
    // after this call.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    g_log = TransferLog{};
    w16::detail::dib_file_io() = {&logged_read, &logged_write};
  }
  void TearDown() override {
    w16::detail::dib_file_io() = {&w16::_lread, &w16::_lwrite};
    // The error_code overload does not throw, so a failed clean-up cannot turn into a test
    // failure.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string path(const char* name) const { return (dir_ / name).string(); }

  std::string put_file(const char* name, const std::vector<std::uint8_t>& bytes) const {
    const std::string p = path(name);
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return p;
  }

  static std::vector<std::uint8_t> file_bytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

// Goes through memcpy because the fields lie at unaligned offsets such as 2 and 10. The bytes are
// taken in the host's order, which matches the file's on a little-endian machine.
std::uint32_t le32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Maps the pointer back to its handle, so the result is the size of the allocated block and not
// one computed from the image's header.
DWORD block_size(const BYTE* dib) {
  return w16::GlobalSize(w16::GlobalHandle(dib));
}

// Live global blocks, found by asking every handle for its size.
int live_blocks() {
  int n = 0;
  // Tries the whole 16-bit range except 0. A handle that reports size 0 counts as free, so
  // comparing two calls shows whether a block was left allocated in between.
  for (unsigned h = 1; h <= 0xFFFF; ++h) n += w16::GlobalSize(static_cast<w16::HGLOBAL>(h)) != 0;
  return n;
}

// The transfers expected for a block of `bytes`: full pieces of 32768, then the rest. 65536 bytes
// give exactly two pieces with no empty one after them. The file header, when asked for, is a
// separate 14-byte transfer in front.
std::vector<w16::UINT> transfers_of(DWORD bytes, bool with_file_header) {
  std::vector<w16::UINT> t;
  if (with_file_header) t.push_back(14);
  for (; bytes >= 32768; bytes -= 32768) t.push_back(32768);
  if (bytes > 0) t.push_back(static_cast<w16::UINT>(bytes));
  return t;
}

// The block is 40 bytes of header, 1024 of colour table and 640 * 480 = 307200 of pixels, 308264
// in all. With the 14-byte file header the file has 308278 bytes, and its rows start at 14 + 40 +
// 1024 = 1078.
TEST_F(ImageDibFile, GreySurfaceIsWrittenAndReadInBoundedTransfers) {
  PackedDib surface = DibCreate(nullptr, 640, 480);
  ASSERT_NE(surface, nullptr);
  // Pixel coordinates have their origin in the middle of the image, hence the ranges from -240 and
  // -320. The steps of 7 and 3 scatter x ^ y over the surface, so misplaced pieces would show in
  // the comparison.
  for (int y = -240; y < 240; y += 7) {
    for (int x = -320; x < 320; x += 3) DibPutPixel(surface, x, y, x ^ y);
  }
  const std::string p = path("surface.bmp");
  ASSERT_EQ(DibWriteFile(p.c_str(), surface), 0);

  // 308264 = 9 * 32768 + 13352: nine full pieces and a rest, plus the file header, make 11
  // transfers.
  const std::vector<w16::UINT> nine_and_rest = transfers_of(308264, true);
  ASSERT_EQ(nine_and_rest.size(), 11u);
  EXPECT_EQ(nine_and_rest.back(), 13352u);
  EXPECT_EQ(g_log.writes, nine_and_rest);

  const std::vector<std::uint8_t> bytes = file_bytes(p);
  ASSERT_EQ(bytes.size(), 308278u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(le32(&bytes[2]), 308278u) << "bfSize";
  EXPECT_EQ(le32(&bytes[6]), 0u) << "both reserved fields";
  EXPECT_EQ(le32(&bytes[10]), 1078u) << "bfOffBits";
  EXPECT_EQ(std::memcmp(&bytes[14], surface, 308264), 0);

  // Starts as an error so that the check for None proves the reader sets the reason on success as
  // well.
  DibReadError why = DibReadError::NotBitmap;
  PackedDib back = DibReadFile(p.c_str(), &why);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(why, DibReadError::None);
  EXPECT_EQ(g_log.reads, nine_and_rest);
  ASSERT_EQ(block_size(back), 308264u);
  EXPECT_EQ(std::memcmp(back, surface, 308264), 0);
  DibFree(back);
  DibFree(surface);
}

// Writes images of different shapes, reads them back and compares whole blocks, with file sizes
// worked out by hand so that a mistake shared by writer and reader would still show.
TEST_F(ImageDibFile, CreatedImagesReadBackIdentical) {
  PackedDib pattern = DibCreate(nullptr, 128, 128);
  ASSERT_NE(pattern, nullptr);
  // Fills the 256 four-byte colours behind the 40-byte header, so a table taken from this template
  // can be told from a default one.
  for (int i = 0; i < 1024; ++i) pattern[40 + i] = static_cast<BYTE>(i * 31);
  std::vector<std::uint8_t> core_templ = make_bmp({.header_size = 12, .width = 3, .height = 3});
  // A packed image starts at its info header, so the 14-byte file header is cut off before the
  // bytes serve as a template.
  core_templ.erase(core_templ.begin(), core_templ.begin() + 14);

  struct Case {
    const char* what;
    PackedDib dib;
    // Hand-computed totals. 801 pixels pad to 804 bytes, so 804 * 600 + 1064 + 14 = 483478. For 8
    // by 8059, 64472 + 1064 is exactly 65536, the case where no short piece follows. The core
    // image has a 12-byte header, 256 colours of 3 bytes and five rows of 12.
    std::uint32_t file_size;
  } cases[] = {
      {"picture 801 by 600", DibCreate(pattern, 801, 600), 483478},
      {"one pixel", DibCreate(nullptr, 1, 1), 14 + 1064 + 4},
      {"exactly two transfers", DibCreate(nullptr, 8, 8059), 14 + 65536},
      {"core-header copy", DibCreate(core_templ.data(), 9, 5), 14 + 12 + 768 + 12 * 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.dib, nullptr);
    BYTE* bits = DibBits(c.dib);
    // Covers the padding bytes too, since the comparison below takes in the whole block.
    for (DWORD i = 0; i < DibRowBytes(c.dib) * DibHeight(c.dib); ++i) {
      bits[i] = static_cast<BYTE>(i * 11 + 5);
    }
    const std::string p = path("image.bmp");  // each case empties the last one's file
    g_log.writes.clear();
    ASSERT_EQ(DibWriteFile(p.c_str(), c.dib), 0);
    EXPECT_EQ(fs::file_size(p), c.file_size);
    EXPECT_EQ(g_log.writes, transfers_of(c.file_size - 14, true));
    PackedDib back = DibReadFile(p.c_str());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(block_size(back), block_size(c.dib));
    EXPECT_EQ(std::memcmp(back, c.dib, block_size(c.dib)), 0);
    DibFree(back);
    DibFree(c.dib);
  }
  DibFree(pattern);
}

// Each layout is valid and must come back byte for byte. They cover core and longer headers, the
// four accepted depths, a shortened colour table, a width of 65535 that must not turn negative,
// bytes beyond the declared length, and more pixel bytes than the rows need.
TEST_F(ImageDibFile, AcceptsEveryHeaderKindInTheModel) {
  const BmpLayout cases[] = {
      {.header_size = 12},
      {.header_size = 16},
      {.header_size = 40},
      {.header_size = 64},
      {.header_size = 108},
      {.header_size = 124},
      {.header_size = 40, .bit_count = 1},
      {.header_size = 40, .bit_count = 4},
      {.header_size = 40, .bit_count = 24},
      {.header_size = 12, .bit_count = 24},
      {.header_size = 40, .clr_used = 2},
      {.header_size = 40, .width = 1, .height = 1},
      {.header_size = 40, .width = 0xFFFF, .height = 1},
      {.header_size = 40, .trailing = {1, 2, 3, 4, 5}},
      {.header_size = 40, .pixel_bytes = 64},  // more than the rows need: kept as it is
  };
  for (const BmpLayout& desc : cases) {
    SCOPED_TRACE(testing::Message() << "header " << desc.header_size << ", " << desc.bit_count
                                    << " bits, " << desc.width << " by " << desc.height);
    const std::vector<std::uint8_t> bytes = make_bmp(desc);
    const std::string p = put_file("ok.bmp", bytes);
    DibReadError why = DibReadError::NotBitmap;
    PackedDib dib = DibReadFile(p.c_str(), &why);
    ASSERT_NE(dib, nullptr) << DibReadErrorText(why);
    EXPECT_EQ(why, DibReadError::None);
    // What the reader should keep: the file without its 14-byte header and without the bytes past
    // the declared length. Surplus pixel bytes lie within that length and so count.
    const std::size_t block = bytes.size() - 14 - desc.trailing.size();
    ASSERT_EQ(block_size(dib), block) << "bytes past bfSize are not read";
    EXPECT_EQ(std::memcmp(dib, bytes.data() + 14, block), 0);
    EXPECT_EQ(DibWidth(dib), desc.width);
    EXPECT_EQ(DibHeight(dib), desc.height);
    EXPECT_EQ(DibBitCount(dib), desc.bit_count);
    DibFree(dib);
  }
}

// Rows that start later than the colour table are read from bfOffBits; an offset inside
// the header or table, as some writers leave it (0), means the rows follow the table.
TEST_F(ImageDibFile, RowsAreReadFromTheirOffset) {
  // The first three have a real gap, of sizes that leave the rows at odd alignments or shift them
  // by a few bytes. The last two have no gap, only an offset field that points too early, so there
  // the rows still follow the table.
  const BmpLayout cases[] = {
      {.gap = 6},      {.bit_count = 24, .gap = 1}, {.header_size = 12, .bit_count = 4, .gap = 2},
      {.off_bits = 0}, {.off_bits = 14 + 40},  // inside the colour table
  };
  for (const BmpLayout& desc : cases) {
    SCOPED_TRACE(testing::Message() << desc.bit_count << " bits, gap " << desc.gap);
    const std::vector<std::uint8_t> bytes = make_bmp(desc);
    const std::string p = put_file("gap.bmp", bytes);
    DibReadError why = DibReadError::None;
    PackedDib dib = DibReadFile(p.c_str(), &why);
    ASSERT_NE(dib, nullptr) << DibReadErrorText(why);
    const std::size_t head = desc.header_size + imagetest::palette_bytes_for(desc);
    const std::size_t rows = imagetest::pixel_bytes_for(desc);
    // Computed from the gap and not from the offset field, since two cases store a misleading
    // offset on purpose.
    const std::size_t rows_at = 14 + head + desc.gap;
    EXPECT_EQ(std::memcmp(dib, bytes.data() + 14, head), 0) << "header and colour table";
    // The rows must sit directly behind the table in memory: the reader closes the gap, because
    // nothing in a packed image records it.
    ASSERT_EQ(DibBits(dib), dib + head);
    EXPECT_EQ(std::memcmp(DibBits(dib), bytes.data() + rows_at, rows), 0) << "the rows";
    DibFree(dib);
  }
}

// Feeds the reader one broken file after another and checks the reason, that the file was closed
// and that no global block stays allocated. The default layout is the valid starting point, 14 +
// 40 + 1024 + 24 = 1102 bytes long.
TEST_F(ImageDibFile, EveryRefusalHasItsOwnReasonAndLeavesNothingBehind) {
  const std::vector<std::uint8_t> valid = make_bmp({});
  // Returns a copy of the valid file with the given bytes written over it from `at` on; the length
  // stays the same.
  auto with = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    std::vector<std::uint8_t> v = valid;
    std::copy(bytes.begin(), bytes.end(), v.begin() + static_cast<std::ptrdiff_t>(at));
    return v;
  };
  const std::uint32_t valid_size = static_cast<std::uint32_t>(valid.size());
  // Several values look harmless once truncated, so a check on too few bits would let them
  // through: a width of 0x10001 has low word 1, a height of 0x10003 has low word 3, and a bit
  // count of 0x108 has low byte 8. The 24-bit image of 65535 by 65535 needs 196608 * 65535 bytes,
  // about 12.9 billion, which does not fit 32 bits.
  struct Case {
    const char* what;
    // Lengths sit right at the limits. A declared length of 17 leaves a 3-byte block, too small
    // for the header's own size field. In the last case a 4-byte gap and 20 pixel bytes add up to
    // the 24 the rows need, so the file is caught only if the rows are measured from their offset.
    std::vector<std::uint8_t> file;
    // The reason is part of the contract: a file refused by a different check than the intended
    // one fails the test, so reordering the reader's checks can matter here.
    DibReadError reason;
  } cases[] = {
      {"empty file", {}, DibReadError::TooShort},
      {"13 bytes", std::vector<std::uint8_t>(valid.begin(), valid.begin() + 13),
       DibReadError::TooShort},
      {"B and A", with(0, {'B', 'A'}), DibReadError::NotBitmap},
      {"M and B", with(0, {'M', 'B'}), DibReadError::NotBitmap},
      {"lower case", with(0, {'b', 'm'}), DibReadError::NotBitmap},
      {"bfSize 14", make_bmp({.bf_size = 14}), DibReadError::BadFileSize},
      {"bfSize 13", make_bmp({.bf_size = 13}), DibReadError::BadFileSize},
      {"bfSize 0", make_bmp({.bf_size = 0}), DibReadError::BadFileSize},
      {"bfSize one past the file", make_bmp({.bf_size = valid_size + 1}),
       DibReadError::BadFileSize},
      {"bfSize of 4 GB", make_bmp({.bf_size = 0xFFFFFFFF}), DibReadError::BadFileSize},
      {"block of 3 bytes", make_bmp({.bf_size = 17}), DibReadError::BadHeaderSize},
      {"header size 0", make_bmp({.header_size = 0}), DibReadError::BadHeaderSize},
      {"header size 11", make_bmp({.header_size = 11}), DibReadError::BadHeaderSize},
      {"header size 13", make_bmp({.header_size = 13}), DibReadError::BadHeaderSize},
      {"header size 14", make_bmp({.header_size = 14}), DibReadError::BadHeaderSize},
      {"header size 15", make_bmp({.header_size = 15}), DibReadError::BadHeaderSize},
      {"header past the block", make_bmp({.header_size = 1000, .bf_size = 14 + 500}),
       DibReadError::BadHeaderSize},
      {"core header past the block", make_bmp({.header_size = 12, .bf_size = 14 + 11}),
       DibReadError::BadHeaderSize},
      {"width 0", make_bmp({.width = 0}), DibReadError::BadDimensions},
      {"height 0", make_bmp({.height = 0}), DibReadError::BadDimensions},
      {"top-down rows", make_bmp({.height = -3}), DibReadError::BadDimensions},
      {"negative width", make_bmp({.width = -5}), DibReadError::BadDimensions},
      {"width past 16 bits", make_bmp({.width = 0x10001}), DibReadError::BadDimensions},
      {"height past 16 bits", make_bmp({.height = 0x10003}), DibReadError::BadDimensions},
      {"core width 0", make_bmp({.header_size = 12, .width = 0}), DibReadError::BadDimensions},
      {"bit count 0", make_bmp({.bit_count = 0, .palette_bytes = 0}), DibReadError::BadBitCount},
      {"bit count 2", make_bmp({.bit_count = 2}), DibReadError::BadBitCount},
      {"bit count 16", make_bmp({.bit_count = 16, .palette_bytes = 0}), DibReadError::BadBitCount},
      {"bit count 32", make_bmp({.bit_count = 32, .palette_bytes = 0}), DibReadError::BadBitCount},
      {"bit count 0x108", make_bmp({.bit_count = 0x108, .palette_bytes = 0}),
       DibReadError::BadBitCount},
      {"core bit count 16", make_bmp({.header_size = 12, .bit_count = 16, .palette_bytes = 0}),
       DibReadError::BadBitCount},
      {"run-length coded", make_bmp({.compression = 1}), DibReadError::Compressed},
      {"bit fields", make_bmp({.header_size = 108, .compression = 3}), DibReadError::Compressed},
      {"colours used past the block", make_bmp({.clr_used = 0xFFFFFFFF, .palette_bytes = 1024}),
       DibReadError::BadColorTable},
      // 0x40000001 entries of 4 bytes wrap a 32-bit size to 4.
      {"colours used that wrap 32 bits", make_bmp({.clr_used = 0x40000001, .palette_bytes = 1024}),
       DibReadError::BadColorTable},
      {"colour table cut short", make_bmp({.palette_bytes = 1000, .pixel_bytes = 0}),
       DibReadError::BadColorTable},
      {"last row one byte short", make_bmp({.pixel_bytes = 8 * 3 - 1}),
       DibReadError::TruncatedPixels},
      {"no rows at all", make_bmp({.pixel_bytes = 0}), DibReadError::TruncatedPixels},
      {"65535 rows declared", make_bmp({.height = 0xFFFF, .pixel_bytes = 64}),
       DibReadError::TruncatedPixels},
      {"huge 24-bit rows",
       make_bmp({.width = 0xFFFF, .height = 0xFFFF, .bit_count = 24, .pixel_bytes = 64}),
       DibReadError::TruncatedPixels},
      {"rows offset of 10^9", make_bmp({.off_bits = 1000000000}), DibReadError::BadPixelOffset},
      {"rows offset at the end of the file", make_bmp({.pixel_bytes = 0, .gap = 4}),
       DibReadError::BadPixelOffset},
      {"rows after a gap cut short", make_bmp({.pixel_bytes = 8 * 3 - 4, .gap = 4}),
       DibReadError::TruncatedPixels},
  };
  // Counted once around the whole loop, because the scan over all handles is slow compared with
  // one refused read.
  const int blocks_before = live_blocks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = put_file("bad.bmp", c.file);
    // Cleared for each file, so that the check below proves this file was read from and does not
    // pass on the previous file's handle.
    g_log.last_file = w16::HFILE_ERROR;
    DibReadError why = DibReadError::None;
    EXPECT_EQ(DibReadFile(p.c_str(), &why), nullptr);
    EXPECT_EQ(why, c.reason) << "got: " << DibReadErrorText(why);
    ASSERT_NE(g_log.last_file, w16::HFILE_ERROR);
    // Closing a second time must fail; if this close succeeded, the reader would have left the
    // file open.
    EXPECT_EQ(w16::_lclose(g_log.last_file), w16::HFILE_ERROR) << "the file was closed";
  }
  EXPECT_EQ(live_blocks(), blocks_before) << "every refused block was released";
}

// The file declares nearly 2 GB but holds 1102 bytes. The declared length has to be compared with
// the real one before it is used to size a block or start reading one.
TEST_F(ImageDibFile, HostileFileSizeIsRefusedBeforeAnyBlockIsRead) {
  const std::string p = put_file("hostile.bmp", make_bmp({.bf_size = 0x7FFFFFFF}));
  DibReadError why = DibReadError::None;
  EXPECT_EQ(DibReadFile(p.c_str(), &why), nullptr);
  EXPECT_EQ(why, DibReadError::BadFileSize);
  // The braces make a list with the single element 14, not fourteen elements.
  EXPECT_EQ(g_log.reads, std::vector<w16::UINT>{14}) << "only the file header was read";
}

// Breaks off a read halfway through the block, when both the file and the block are already held,
// and checks that both are given back.
TEST_F(ImageDibFile, ShortTransferReleasesTheBlock) {
  PackedDib surface = DibCreate(nullptr, 640, 480);
  ASSERT_NE(surface, nullptr);
  const std::string p = path("surface.bmp");
  ASSERT_EQ(DibWriteFile(p.c_str(), surface), 0);
  DibFree(surface);

  const int blocks_before = live_blocks();
  // Saving the surface first does not shift this index, since writes are logged in a list of their
  // own.
  g_log.short_read_at = 3;  // the file header, two full transfers, then one byte short
  DibReadError why = DibReadError::None;
  EXPECT_EQ(DibReadFile(p.c_str(), &why), nullptr);
  EXPECT_EQ(why, DibReadError::ShortRead);
  EXPECT_EQ(g_log.reads.size(), 4u) << "reading stops at the short transfer";
  EXPECT_EQ(w16::_lclose(g_log.last_file), w16::HFILE_ERROR) << "the file was closed";
  EXPECT_EQ(live_blocks(), blocks_before);
}

// The file is valid, so the refusal can come only from the allocation. It is written before the
// handles are used up, and the single 14-byte read shows that the block is requested before any of
// its contents are fetched.
TEST_F(ImageDibFile, BlockThatCannotBeHadClosesTheFile) {
  const std::string p = put_file("ok.bmp", make_bmp({}));
  imagetest::AllHandlesTaken full;
  DibReadError why = DibReadError::None;
  EXPECT_EQ(DibReadFile(p.c_str(), &why), nullptr);
  EXPECT_EQ(why, DibReadError::NoMemory);
  EXPECT_EQ(g_log.reads, std::vector<w16::UINT>{14});
  EXPECT_EQ(w16::_lclose(g_log.last_file), w16::HFILE_ERROR) << "the file was closed";
}

// A directory exists but is no file to read, and it must give the same reason as a missing name.
// The last call leaves out the reason pointer, so the reader has to cope without one on its
// failure path.
TEST_F(ImageDibFile, FilesThatCannotBeOpened) {
  const std::string missing = path("missing.bmp");
  const std::string directory = dir_.string();
  for (const std::string& p : {missing, directory}) {
    DibReadError why = DibReadError::None;
    EXPECT_EQ(DibReadFile(p.c_str(), &why), nullptr) << p;
    EXPECT_EQ(why, DibReadError::CannotOpen) << p;
  }
  EXPECT_EQ(DibReadFile(missing.c_str()), nullptr) << "the reason is optional";
}

// The failure has to come before the first transfer: the write log stays empty and the missing
// directory is not created on the way.
TEST_F(ImageDibFile, WritingIntoAMissingDirectoryCreatesNothing) {
  PackedDib dib = DibCreate(nullptr, 8, 8);
  ASSERT_NE(dib, nullptr);
  const std::string p = path("no-such-dir/out.bmp");
  EXPECT_EQ(DibWriteFile(p.c_str(), dib), -1);
  EXPECT_FALSE(fs::exists(path("no-such-dir")));
  EXPECT_TRUE(g_log.writes.empty());
  DibFree(dib);
}

// A full disk, made real with a file-size limit in a child process: the write must be
// reported as a failure and the incomplete file must be gone.
TEST_F(ImageDibFile, ShortWriteIsReportedAndTheIncompleteFileRemoved) {
  struct Case {
    const char* what;
    // The largest file the child may write, in bytes. With 100 the file header fits and 86 bytes
    // are left for the first piece. With 100000 the header and three pieces take 98318, so the
    // fourth stops after 1682. 308277 and 308278 lie on either side of the full length.
    rlim_t limit;
    int result;
    bool file_left;
  } cases[] = {
      {"no room for the file header", 0, -1, false},
      {"header fits, first transfer short", 100, -1, false},
      {"stops in the middle of the block", 100000, -1, false},
      {"one byte short of the whole file", 308277, -1, false},
      {"room for everything", 308278, 0, true},
  };
  PackedDib surface = DibCreate(nullptr, 640, 480);
  ASSERT_NE(surface, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = path("full.bmp");
    // Clears what an earlier case may have left, so that the existence check below speaks for this
    // case alone.
    fs::remove(p);
    // The limit applies to a whole process and lowering the hard limit cannot normally be undone,
    // so it is set in a child. The child has its own copy of the surface and sends its result back
    // as an exit status.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      const rlimit limit{c.limit, c.limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(100);
      const int result = DibWriteFile(p.c_str(), surface);
      // _exit skips the destructors and exit handlers, so the child neither deletes the parent's
      // directory nor reports test results. The codes keep the outcomes apart: 1 for -1, 0 for
      // success, 99 for another result and 100 when the limit could not be set.
      _exit(result == -1 ? 1 : result == 0 ? 0 : 99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False when a signal ended the child, in which case there would be no exit status to look at.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.result == -1 ? 1 : 0);
    EXPECT_EQ(fs::exists(p), c.file_left);
    if (c.file_left) {
      EXPECT_EQ(fs::file_size(p), 308278u);
    }
  }
  DibFree(surface);
}

// A save that fails must not cost the user the file it was meant to replace.
TEST_F(ImageDibFile, FailedSaveLeavesTheExistingFileAndSaysWhy) {
  PackedDib surface = DibCreate(nullptr, 640, 480);
  ASSERT_NE(surface, nullptr);
  const std::string p = path("picture.bmp");
  const std::string old_bytes(1000, 'x');
  std::ofstream(p, std::ios::binary) << old_bytes;
  // Group read without access for others is an unusual mix, so finding it again after the
  // successful save shows it was carried over and not set by default.
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100000, 100000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(100);
    int why = 0;
    const int result = DibWriteFile(p.c_str(), surface, &why);
    // Status 1 needs both the failure and its reason; anything else the save does ends in 2.
    _exit(result == -1 && why == EFBIG ? 1 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "-1 with EFBIG as the reason";
  std::ifstream in(p, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old_bytes);
  // Counts the directory's entries. One means the old picture alone, so the failed save has
  // cleaned up its own file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1)
      << "no temporary file left beside it";

  // A complete save replaces it and keeps its permissions; a name in another case finds it.
  int why = -1;
  // The file on disk is picture.bmp. The save must go into that existing file instead of adding a
  // second one in capitals, which the two existence and size checks below confirm.
  ASSERT_EQ(DibWriteFile(path("PICTURE.BMP").c_str(), surface, &why), 0);
  EXPECT_EQ(why, 0);
  EXPECT_EQ(fs::file_size(p), 308278u);
  EXPECT_FALSE(fs::exists(path("PICTURE.BMP")));
  EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  EXPECT_EQ(DibWriteFile(path("no-such-dir/out.bmp").c_str(), surface, &why), -1);
  EXPECT_EQ(why, ENOENT);

  // A read-only file is not replaced, though its folder would allow a rename over it.
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
  // Write permission has been taken away from the owner as well, so the refusal must rest on the
  // target's own mode.
  EXPECT_EQ(DibWriteFile(p.c_str(), surface, &why), -1);
  EXPECT_EQ(why, EACCES);
  EXPECT_EQ(fs::file_size(p), 308278u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
  DibFree(surface);
}

// A name near the file system's limit is replaced as often as any other: the temporary
// file beside it gets a shorter name, not one past the limit.
TEST_F(ImageDibFile, NamesUpToTheLengthLimitAreReplacedAgain) {
  // A small image is enough here, since the length of the name is what is tested, not the amount
  // of data.
  PackedDib surface = DibCreate(nullptr, 16, 8);
  ASSERT_NE(surface, nullptr);
  // The single-byte c puts every two-byte letter at an odd offset, so cutting the name after an
  // even number of bytes would split a letter. The loop stops at 251 bytes, and the extension
  // brings the name to 255.
  std::string accents = "c";
  while (accents.size() < 250) accents += "\xC3\xA9";  // two bytes each
  // The names are 248, 255 and 255 bytes long; 255 is the usual limit for one name on Linux file
  // systems, which leaves no room to append anything for a temporary file.
  for (const std::string& name :
       {std::string(244, 'a') + ".bmp", std::string(251, 'b') + ".bmp", accents + ".bmp"}) {
    SCOPED_TRACE(name.size());
    const std::string p = path(name.c_str());
    // The first round creates the file and the second replaces it. The first pixel byte holds the
    // round's number, so reading back a 2 proves that the second save arrived.
    for (int round = 0; round < 2; ++round) {
      BYTE* bits = DibBits(surface);
      bits[0] = static_cast<BYTE>(round + 1);
      int why = 0;
      ASSERT_EQ(DibWriteFile(p.c_str(), surface, &why), 0) << std::strerror(why);
    }
    PackedDib back = DibReadFile(p.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(DibBits(back)[0], 2);
    DibFree(back);
    // One entry: neither round may leave its temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
    fs::remove(p);
  }
  DibFree(surface);
}

// Walks the reasons by number from 0 to BadPixelOffset, None included. The loop ends at that name,
// so a reason numbered after it is tested only once the bound is moved.
TEST(ImageDibReadErrorText, EveryReasonHasItsOwnText) {
  std::vector<std::string> seen;
  for (int i = 0; i <= static_cast<int>(DibReadError::BadPixelOffset); ++i) {
    const std::string text = DibReadErrorText(static_cast<DibReadError>(i));
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, "unknown error") << "reason " << i;
    // Compared with the texts gathered so far, so two reasons sharing a message fail at the second
    // one.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << text;
    seen.push_back(text);
  }
}

}  // namespace
