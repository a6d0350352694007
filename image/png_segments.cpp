#include "image/png_segments.h"

#include <pthread.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <system_error>

#include "image/run_on_threads.h"

namespace {

constexpr std::size_t kSegmentBytes = 256 * 1024;
constexpr std::size_t kWindow = 32 * 1024;  // deflate's window, and so its dictionary

// The bytes of one image row as the PNG data holds them, after its filter byte.
std::size_t PngRowBytes(const BYTE* dib) {
  return static_cast<std::size_t>(DibWidth(dib)) * (DibBitCount(dib) == 24 ? 3 : 1);
}

// Row y from the top as the PNG data holds it, into raw (PngRowBytes + 1): an 8-bit row
// unfiltered (as libpng writes palette images); a 24-bit row in red, green, blue with the
// "sub" filter, each byte less the same channel's byte of the pixel to its left, which
// suits a stereogram's rows that repeat and blend along the row.
void PngRow(const BYTE* dib, int y, std::vector<std::uint8_t>& raw) {
  const BYTE* row = DibRowFromTop(dib, y);
  if (DibBitCount(dib) != 24) {
    raw[0] = 0;
    std::copy(row, row + (raw.size() - 1), raw.begin() + 1);
    return;
  }
  raw[0] = 1;
  const std::size_t bytes = raw.size() - 1;
  for (std::size_t i = 0; i < bytes; i += 3) {
    for (std::size_t c = 0; c < 3; ++c) {
      const BYTE value = row[i + 2 - c];  // blue, green, red in the DIB
      const BYTE left = i >= 3 ? row[i - 3 + 2 - c] : 0;
      raw[1 + i + c] = static_cast<std::uint8_t>(value - left);
    }
  }
}

struct Segment {
  int first = 0;  // row from the top
  int rows = 0;
  bool last = false;
  std::vector<std::uint8_t> out;
  uLong adler = 1;  // of the segment's raw bytes
  std::size_t rawBytes = 0;
  int highest = 0;
  bool ok = false;
};

// Gives zlib the output room it asks for, growing `out`.
bool Run(z_stream& z, int flush, std::vector<std::uint8_t>& out, std::size_t& used) {
  for (;;) {
    if (used == out.size()) out.resize(out.size() * 2 + 4096);
    z.next_out = out.data() + used;
    z.avail_out = static_cast<uInt>(out.size() - used);
    const int status = deflate(&z, flush);
    used = out.size() - z.avail_out;
    if (status == Z_STREAM_END) return true;
    if (status != Z_OK && status != Z_BUF_ERROR) return false;
    if (z.avail_out != 0) return true;  // all input taken and, for a flush, all output made
  }
}

void DeflateSegment(const BYTE* dib, Segment& segment) {
  const std::size_t rowBytes = PngRowBytes(dib);
  z_stream z{};
  // libpng's choices for image data: the default level, a 32 KiB window, raw deflate here
  // because the zlib header and trailer belong to the whole stream.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return;
  std::vector<std::uint8_t> raw(rowBytes + 1, 0);
  bool ok = true;
  if (segment.first > 0) {
    // The dictionary: the last 32 KiB of raw bytes before the segment, as one stream
    // would have them in its window.
    const int before =
        static_cast<int>(std::min<std::size_t>(segment.first, (kWindow + rowBytes) / raw.size()));
    std::vector<std::uint8_t> window;
    window.reserve(static_cast<std::size_t>(before) * raw.size());
    for (int y = segment.first - before; y < segment.first; ++y) {
      PngRow(dib, y, raw);
      window.insert(window.end(), raw.begin(), raw.end());
    }
    const std::size_t n = std::min(window.size(), kWindow);
    ok = deflateSetDictionary(&z, window.data() + window.size() - n, static_cast<uInt>(n)) == Z_OK;
  }
  segment.out.resize(raw.size() * static_cast<std::size_t>(segment.rows) / 4 + 64);
  std::size_t used = 0;
  int highest = 0;
  const bool indexed = DibBitCount(dib) != 24;
  for (int y = segment.first; ok && y < segment.first + segment.rows; ++y) {
    PngRow(dib, y, raw);
    if (indexed && rowBytes > 0)
      highest = std::max<int>(highest, *std::max_element(raw.begin() + 1, raw.end()));
    segment.adler = adler32(segment.adler, raw.data(), static_cast<uInt>(raw.size()));
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    ok = Run(z, Z_NO_FLUSH, segment.out, used);
  }
  if (ok) ok = Run(z, segment.last ? Z_FINISH : Z_SYNC_FLUSH, segment.out, used);
  deflateEnd(&z);
  segment.out.resize(used);
  segment.rawBytes = raw.size() * static_cast<std::size_t>(segment.rows);
  segment.highest = highest;
  segment.ok = ok;
}

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

int SegmentRows(std::size_t rowBytes) {
  return static_cast<int>(std::max<std::size_t>(1, kSegmentBytes / (rowBytes + 1)));
}

bool DeflateRowsInSegments(const BYTE* dib, unsigned threads, DeflatedRows& deflated,
                           std::string& error) {
  deflated = DeflatedRows{};
  const int height = DibHeight(dib);
  const int perSegment = SegmentRows(PngRowBytes(dib));
  std::vector<Segment> segments;
  for (int first = 0; first < height; first += perSegment) {
    Segment segment;
    segment.first = first;
    segment.rows = std::min(perSegment, height - first);
    segment.last = first + segment.rows >= height;
    segments.push_back(std::move(segment));
  }
  if (segments.empty()) {  // no rows: one empty stream
    segments.push_back(Segment{});
    segments.back().last = true;
  }

  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < segments.size();)
      DeflateSegment(dib, segments[i]);
  };
  // The helpers take no signals: those are for the calling thread, as before it had any.
  const auto help = [&work] {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    work();
  };
  RunOnThreads(static_cast<unsigned>(std::min<std::size_t>(threads, segments.size())), help, work);

  uLong adler = 1;
  for (Segment& segment : segments) {
    if (!segment.ok) {
      error = "not enough memory to compress the picture";
      deflated = DeflatedRows{};
      return false;
    }
    adler = adler32_combine(adler, segment.adler, static_cast<z_off_t>(segment.rawBytes));
    deflated.highest = std::max(deflated.highest, segment.highest);
    deflated.pieces.push_back(std::move(segment.out));
  }
  // The zlib header of a 32 KiB window at the default level, and the trailer.
  std::vector<std::uint8_t>& first = deflated.pieces.front();
  first.insert(first.begin(), {0x78, 0x9C});
  AppendBigEndian(deflated.pieces.back(), static_cast<std::uint32_t>(adler));
  return true;
}
