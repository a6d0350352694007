// BMP files: a 14-byte file header, then the packed DIB's bytes as they lie in memory.
// Files come from anywhere: the reader takes the file's real length first, checks every
// size against it before allocating, and refuses any image whose header does not fit the
// block it read, so nothing that later addresses pixels can leave the block.
#include "image/dibfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "image/dib_block.h"
#include "image/dibfile_io.h"
#include "platform/kernel/file_mode.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/path_lookup.h"
#include "platform/le_bytes.h"

using w16::HFILE;
using w16::HFILE_ERROR;
using w16::UINT;
using w16::detail::get_le16;
using w16::detail::get_le32;
using w16::detail::kDibMaxTransfer;
using w16::detail::put_le16;
using w16::detail::put_le32;

namespace w16::detail {

DibFileIo& dib_file_io() {
  static DibFileIo io{&_lread, &_lwrite};
  return io;
}

}  // namespace w16::detail

namespace {

constexpr DWORD kFileHeaderSize = 14;
constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kShortestInfoHeader = 16;  // up to and including the bit count
constexpr DWORD kInfoHeaderWithCompression = 20;
constexpr DWORD kInfoHeaderWithClrUsed = 36;

UINT transfer_size(std::uint64_t remaining) {
  return static_cast<UINT>(std::min<std::uint64_t>(remaining, kDibMaxTransfer));
}

// Checks a block just read against everything its header says, and finds where its rows
// start: `pixel_offset` is bfOffBits less the file header. Rows follow the colour table
// unless the offset leaves a gap after it (an offset inside the header or table is taken
// to mean no gap, as files that set it to 0 do). All sizes are computed in 64 bits from
// the raw fields, so no hostile value can wrap.
DibReadError validate_block(const BYTE* block, std::uint64_t length, std::uint64_t pixel_offset,
                            std::uint64_t& rows_at, std::uint64_t& rows_bytes) {
  if (length < 4) return DibReadError::BadHeaderSize;
  const DWORD header_size = get_le32(block);
  const bool core = header_size == kCoreHeaderSize;
  if (!core && header_size < kShortestInfoHeader) return DibReadError::BadHeaderSize;
  if (header_size > length) return DibReadError::BadHeaderSize;

  std::uint64_t width = 0;
  std::uint64_t height = 0;
  WORD bit_count = 0;
  if (core) {
    width = get_le16(block + 4);
    height = get_le16(block + 6);
    bit_count = get_le16(block + 10);
  } else {
    const auto width32 = static_cast<std::int32_t>(get_le32(block + 4));
    const auto height32 = static_cast<std::int32_t>(get_le32(block + 8));
    // Negative heights (rows stored top row first) are outside the model. Sizes past 16
    // bits would read differently through the 16-bit accessors than through the header.
    if (width32 <= 0 || height32 <= 0 || width32 > 0xFFFF || height32 > 0xFFFF) {
      return DibReadError::BadDimensions;
    }
    width = static_cast<std::uint64_t>(width32);
    height = static_cast<std::uint64_t>(height32);
    bit_count = get_le16(block + 14);
  }
  if (width == 0 || height == 0) return DibReadError::BadDimensions;
  if (bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 24) {
    return DibReadError::BadBitCount;
  }
  if (!core && header_size >= kInfoHeaderWithCompression && get_le32(block + 16) != 0) {
    return DibReadError::Compressed;
  }

  std::uint64_t colours = bit_count == 24 ? 0 : (std::uint64_t{1} << bit_count);
  if (!core && header_size >= kInfoHeaderWithClrUsed && get_le32(block + 32) != 0) {
    colours = get_le32(block + 32);
  }
  const std::uint64_t head = header_size + colours * (core ? 3 : 4);
  if (head > length) return DibReadError::BadColorTable;

  rows_at = head;
  if (pixel_offset > head) {
    if (pixel_offset >= length) return DibReadError::BadPixelOffset;
    rows_at = pixel_offset;
  }
  rows_bytes = ((width * bit_count + 31) / 32) * 4 * height;
  if (rows_at + rows_bytes > length) return DibReadError::TruncatedPixels;
  return DibReadError::None;
}

PackedDib refuse(DibReadError reason, DibReadError* error) {
  if (error != nullptr) *error = reason;
  return nullptr;
}

}  // namespace

const char* DibReadErrorText(DibReadError error) {
  switch (error) {
    case DibReadError::None:
      return "no error";
    case DibReadError::CannotOpen:
      return "file cannot be opened";
    case DibReadError::NotRegularFile:
      return "is not a regular file";
    case DibReadError::TooShort:
      return "file is too short for an image";
    case DibReadError::NotBitmap:
      return "file is not a PNG, JPEG or BMP image";
    case DibReadError::BadFileSize:
      return "file size in the header is wrong";
    case DibReadError::NoMemory:
      return "not enough memory";
    case DibReadError::ShortRead:
      return "file could not be read to its end";
    case DibReadError::BadHeaderSize:
      return "bitmap header size is not supported";
    case DibReadError::BadDimensions:
      return "bitmap width or height is not supported";
    case DibReadError::BadBitCount:
      return "bitmap colour depth is not supported";
    case DibReadError::Compressed:
      return "compressed bitmaps are not supported";
    case DibReadError::TruncatedPixels:
      return "file is truncated";
    case DibReadError::BadColorTable:
      return "bitmap colour table is damaged";
    case DibReadError::BadPixelOffset:
      return "bitmap pixel offset lies outside the file";
  }
  return "unknown error";
}

std::string DibReadErrorMessage(DibReadError error, int cause) {
  std::string text = DibReadErrorText(error);
  if (error == DibReadError::CannotOpen && cause != 0)
    text += std::string(" (") + std::strerror(cause) + ")";
  return text;
}

PackedDib DibReadFile(const char* path, DibReadError* error) {
  const w16::detail::DibFileIo& io = w16::detail::dib_file_io();
  if (error != nullptr) *error = DibReadError::None;

  // Opening a FIFO to read waits for a writer, for ever if none comes; it would be refused
  // below in any case.
  struct stat info {};
  if (stat(path, &info) == 0 && S_ISFIFO(info.st_mode)) {
    return refuse(DibReadError::NotRegularFile, error);
  }
  const HFILE file = w16::_lopen(path, w16::OF_READ | w16::OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) return refuse(DibReadError::CannotOpen, error);
  // The real length bounds what bfSize may ask for, so a hostile header cannot make us
  // allocate far more than the file holds. A file without a length (a pipe) cannot be
  // checked and is refused.
  const w16::LONG file_length = w16::_llseek(file, 0, 2);
  if (file_length < 0 || w16::_llseek(file, 0, 0) != 0) {
    w16::_lclose(file);
    return refuse(DibReadError::NotRegularFile, error);
  }

  BYTE file_header[kFileHeaderSize];
  if (io.read(file, file_header, kFileHeaderSize) != kFileHeaderSize) {
    w16::_lclose(file);
    return refuse(DibReadError::TooShort, error);
  }
  if (file_header[0] != 'B' || file_header[1] != 'M') {
    w16::_lclose(file);
    return refuse(DibReadError::NotBitmap, error);
  }

  const DWORD file_size = get_le32(file_header + 2);
  if (file_size <= kFileHeaderSize || file_size > static_cast<std::uint64_t>(file_length)) {
    w16::_lclose(file);
    return refuse(DibReadError::BadFileSize, error);
  }

  const DWORD length = file_size - kFileHeaderSize;
  BYTE* block = w16::detail::alloc_dib_block(length);
  if (block == nullptr) {
    w16::_lclose(file);
    return refuse(DibReadError::NoMemory, error);
  }
  for (DWORD offset = 0; offset < length; offset += kDibMaxTransfer) {
    const UINT count = transfer_size(length - offset);
    // Compare for equality: an error comes back as (UINT)HFILE_ERROR, larger than a count.
    if (io.read(file, block + offset, count) != count) {
      w16::_lclose(file);
      DibFree(block);
      return refuse(DibReadError::ShortRead, error);
    }
  }
  w16::_lclose(file);

  const std::uint64_t pixel_offset =
      std::max<std::uint64_t>(get_le32(file_header + 10), kFileHeaderSize) - kFileHeaderSize;
  std::uint64_t rows_at = 0;
  std::uint64_t rows_bytes = 0;
  const DibReadError reason = validate_block(block, length, pixel_offset, rows_at, rows_bytes);
  if (reason != DibReadError::None) {
    DibFree(block);
    return refuse(reason, error);
  }
  // The image keeps its rows right after the colour table: close a gap.
  const auto head = static_cast<std::uint64_t>(DibBits(block) - block);
  if (rows_at != head) {
    std::memmove(block + head, block + rows_at, rows_bytes);
    std::memset(block + head + rows_bytes, 0, rows_at - head);
  }
  return block;
}

void DibFileHeader(const BYTE* dib, BYTE header[14]) {
  const auto head = static_cast<DWORD>(DibBits(dib) - dib);
  const DWORD body = head + DibRowBytes(dib) * DWORD{DibHeight(dib)};
  header[0] = 'B';
  header[1] = 'M';
  put_le32(header + 2, kFileHeaderSize + body);
  put_le16(header + 6, 0);
  put_le16(header + 8, 0);
  put_le32(header + 10, kFileHeaderSize + head);
}

namespace {

// Where a save lands: the existing file of that name in any case (as _lcreat finds it),
// the file a symbolic link names, or the name as given for a new file. `in_place` when
// the file exists but cannot be replaced by another: a device, a pipe, or a file that a
// link reaches but that has no name of its own (an unnamed temporary file).
std::string save_target(const char* path, bool* in_place) {
  std::string target = w16::detail::resolve_path_ignoring_case(path);
  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  *in_place = exists && !S_ISREG(existing.st_mode);
  std::error_code failed;
  if (exists && std::filesystem::is_symlink(target, failed)) {
    const std::filesystem::path real = std::filesystem::canonical(target, failed);
    if (failed)
      *in_place = true;
    else
      target = real.string();
  }
  return target;
}

// Writes the file header and the block through the transfer calls; false on a short
// write, with errno telling why.
bool write_bmp(w16::HFILE file, const BYTE* dib) {
  const w16::detail::DibFileIo& io = w16::detail::dib_file_io();
  BYTE file_header[kFileHeaderSize];
  DibFileHeader(dib, file_header);
  const DWORD body = get_le32(file_header + 2) - kFileHeaderSize;

  errno = 0;
  if (io.write(file, file_header, kFileHeaderSize) != kFileHeaderSize) return false;
  for (DWORD offset = 0; offset < body; offset += kDibMaxTransfer) {
    const UINT count = transfer_size(body - offset);
    if (io.write(file, dib + offset, count) != count) return false;
  }
  return true;
}

// Writes the bytes through the transfer calls; false on a short write, with errno telling
// why.
bool write_bytes(w16::HFILE file, const BYTE* bytes, std::size_t size) {
  const w16::detail::DibFileIo& io = w16::detail::dib_file_io();
  errno = 0;
  for (std::size_t offset = 0; offset < size; offset += kDibMaxTransfer) {
    const UINT count = transfer_size(size - offset);
    if (io.write(file, bytes + offset, count) != count) return false;
  }
  return true;
}

std::int16_t fail_with(int reason, int* system_error) {
  errno = reason != 0 ? reason : EIO;
  if (system_error != nullptr) *system_error = errno;
  return -1;
}

// The file made whole by `write` at `path`, or nothing changed: see DibWriteFile.
template <typename Write>
std::int16_t write_whole_file(const char* path, const Write& write, int* system_error) {
  if (system_error != nullptr) *system_error = 0;
  bool in_place = false;
  const std::string target = save_target(path, &in_place);
  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (in_place) {
    const HFILE file = w16::_lcreat(target.c_str(), 0);
    if (file == HFILE_ERROR) return fail_with(errno, system_error);
    const bool complete = write(file);
    const int reason = errno;
    const HFILE closed = w16::_lclose(file);
    if (!complete) return fail_with(reason, system_error);
    return static_cast<std::int16_t>(closed);
  }

  // Replacing by rename needs no write permission on the file itself: check it, as
  // writing the file in place would.
  if (exists && w16::detail::file_is_read_only(target, existing))
    return fail_with(EACCES, system_error);

  // The picture goes to a new file beside the target, which replaces the target only once
  // it is complete: a failed save (a full disk, say) leaves an existing file as it was.
  std::string temporary = w16::detail::hidden_name_beside(target, ".XXXXXX");
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return fail_with(errno, system_error);
  // mkstemp makes the file private: a new picture gets the usual permissions, a replaced
  // file keeps its own.
  fchmod(fd, exists ? existing.st_mode & 07777 : w16::detail::new_file_mode());
  close(fd);

  const HFILE file = w16::_lopen(temporary.c_str(), w16::OF_WRITE);
  bool complete = file != HFILE_ERROR && write(file);
  int reason = errno;
  if (file != HFILE_ERROR && w16::_lclose(file) != 0 && complete) {
    complete = false;
    reason = errno;
  }
  if (complete) {
    // Flushed before the rename, so a crash cannot leave an empty file under the name.
    const int sync_fd = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (sync_fd < 0 || fsync(sync_fd) != 0) {
      complete = false;
      reason = errno;
    }
    if (sync_fd >= 0) close(sync_fd);
  }
  if (complete && rename(temporary.c_str(), target.c_str()) != 0) {
    complete = false;
    reason = errno;
  }
  if (!complete) {
    unlink(temporary.c_str());
    return fail_with(reason, system_error);
  }
  return 0;
}

}  // namespace

std::int16_t DibWriteFile(const char* path, const BYTE* dib, int* system_error) {
  return write_whole_file(
      path, [dib](w16::HFILE file) { return write_bmp(file, dib); }, system_error);
}

std::int16_t WriteWholeFile(const char* path, const BYTE* bytes, std::size_t size,
                            int* system_error) {
  return write_whole_file(
      path, [bytes, size](w16::HFILE file) { return write_bytes(file, bytes, size); },
      system_error);
}
