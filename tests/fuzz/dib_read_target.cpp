// Fuzz target for the BMP reader: the input becomes a file, the reader reads it, and an
// image that comes out has every pixel row touched and is written and read back, which
// must give the same header, colour table and rows.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image/dib.h"
#include "image/dibfile.h"

namespace {

// A file in memory, named through /proc so the reader opens it like any other path.
struct MemoryFile {
  int fd = -1;
  std::string path;

  explicit MemoryFile(const char* name) : fd(memfd_create(name, MFD_CLOEXEC)) {
    if (fd < 0) std::abort();
    path = "/proc/self/fd/" + std::to_string(fd);
  }

  void fill(const std::uint8_t* data, std::size_t size) const {
    if (ftruncate(fd, 0) != 0) std::abort();
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
  }
};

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
