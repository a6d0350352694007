// Fuzz target for the BMP reader: the input becomes a file, the reader reads it, and an
// image that comes out has every pixel row touched and is written and read back, which
// must give the same header, colour table and rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image/dib.h"
#include "image/dibfile.h"
#include "memory_file.h"

namespace {

volatile unsigned g_sink;

unsigned touch_rows(const BYTE* dib) {
  const BYTE* bits = DibBits(dib);
  const DWORD row_bytes = DibRowBytes(dib);
  unsigned sum = 0;
  for (const BYTE* p = dib; p < bits; ++p) sum += *p;  // header and colour table
  for (DWORD row = 0; row < DibHeight(dib); ++row) {
    const BYTE* r = bits + static_cast<std::size_t>(row) * row_bytes;
    for (DWORD i = 0; i < row_bytes; ++i) sum += r[i];
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const MemoryFile input("dib-fuzz-input");
  static const MemoryFile output("dib-fuzz-output");
  input.fill(data, size);

  PackedDib dib = DibReadFile(input.path.c_str());
  if (dib == nullptr) return 0;
  g_sink = touch_rows(dib);

  // What the writer puts out must read back as the same image.
  if (DibWriteFile(output.path.c_str(), dib) != 0) std::abort();
  PackedDib back = DibReadFile(output.path.c_str());
  if (back == nullptr) std::abort();
  const std::size_t used = static_cast<std::size_t>(DibBits(dib) - dib) +
                           static_cast<std::size_t>(DibRowBytes(dib)) * DibHeight(dib);
  if (std::memcmp(dib, back, used) != 0) std::abort();
  DibFree(back);
  DibFree(dib);
  return 0;
}
