/*
 * Writes an animated GIF piece by piece: a head, frames already encoded, then a trailer byte.
 * Begin or BeginStream must succeed first, Append adds each frame, and Finish completes the
 * output. A regular file is built in a temporary file that takes the target's name only in Finish,
 * while other outputs receive the bytes directly. The descriptor, its ownership flag and the
 * temporary file are shared state that Abandon clears.
 */
#include "image/gif/gif_file.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "image/gif/gif_memory_encoder.h"
#include "platform/kernel/file_mode.h"

namespace {

constexpr GifByteType kTrailer = 0x3B;

// Reads errno, so call it before anything else can change it.
std::string Reason() {
  return std::strerror(errno);
}

// The file's head: signature, screen descriptor, global colour table and, for more than
// one play, the loop extension.
bool EncodeHead(int width, int height, const GifPalette& palette, int plays,
                std::vector<std::uint8_t>& out) {
  int code = 0;
  gif_detail::MemoryEncoder gif = gif_detail::OpenMemoryEncoder(out, code);
  if (!gif) return false;
  bool ok = gif_detail::PutScreen(gif.get(), width, height, palette);
  if (ok && plays != 1) {
    // The loop count says how often the animation repeats after the first play.
    const int repeats = plays == kGifPlayForever ? 0 : plays - 1;
    // Low byte first: 301 plays make 300 repeats, stored as 44 and 1. A repeat count of 0 means
    // for ever, which is why a single play writes no extension at all.
    const GifByteType loop[3] = {1, static_cast<GifByteType>(repeats & 0xFF),
                                 static_cast<GifByteType>(repeats >> 8)};
    ok = EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif.get(), 3, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif.get()) == GIF_OK;
  }
  if (!ok) return false;
  gif_detail::KeepWritten(gif, out, 0, out.size());
  return true;
}

// The GIF screen descriptor holds width and height in 16 bits each, hence the upper limit.
bool CheckScreen(const std::string& name, int width, int height, int plays, std::string& error) {
  if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF) {
    return error = name + ": a GIF cannot be " + std::to_string(width) + " by " +
                   std::to_string(height) + " pixels",
           false;
  }
  if (plays < 0 || plays > kGifMostPlays) {
    return error =
               name + ": a GIF plays 1 to " + std::to_string(kGifMostPlays) + " times, or for ever",
           false;
  }
  return true;
}

}  // namespace

GifAnimationFile::~GifAnimationFile() {
  Abandon();
}

// Can be called repeatedly, since the descriptor becomes -1 and the temporary file is gone after
// the first call. A descriptor that is not owned is left for its owner to close.
void GifAnimationFile::Abandon() {
  if (fd_ >= 0 && owned_) close(fd_);
  fd_ = -1;
  temporary_.reset();  // closed, and removed unless in place
}

bool GifAnimationFile::Begin(const std::string& path, int width, int height,
                             const GifPalette& palette, int plays, std::string& error) {
  Abandon();
  // Reset here and not in Abandon, so the byte count outlasts Finish.
  size_ = 0;
  if (!CheckScreen(path, width, height, plays, error)) return false;

  target_ = path;
  OutputTarget target;
  if (!ResolveOutput(path, target, error)) return false;
  direct_ = target.kind != OutputKind::File;
  if (direct_) {
    fd_ = OpenOutputStream(target);
    if (fd_ < 0) return error = path + ": cannot write (" + Reason() + ")", false;
    owned_ = true;
    return WriteHead(width, height, palette, plays, error);
  }
  target_ = target.path;
  // Putting another file under the name would not need write permission on the old one, so a
  // read-only file has to be refused explicitly.
  if (target.exists && w16::detail::file_is_read_only(target_, target.info)) {
    return error = path + ": cannot replace the file (" + std::strerror(EACCES) + ")", false;
  }
  // The mask drops the file type bits and keeps the permissions; Finish applies them.
  mode_ = target.exists ? target.info.st_mode & 07777 : w16::detail::new_file_mode();
  temporary_.emplace();
  if (!temporary_->Create(target_, error)) {
    temporary_.reset();
    return false;
  }
  fd_ = temporary_->fd();
  owned_ = false;  // the temporary file closes it
  return WriteHead(width, height, palette, plays, error);
}

bool GifAnimationFile::BeginStream(int fd, const std::string& name, int width, int height,
                                   const GifPalette& palette, int plays, std::string& error) {
  Abandon();
  size_ = 0;
  target_ = name;
  if (!CheckScreen(name, width, height, plays, error)) return false;
  fd_ = fd;
  // The descriptor stays the caller's: neither Finish nor Abandon closes it.
  owned_ = false;
  direct_ = true;
  return WriteHead(width, height, palette, plays, error);
}

bool GifAnimationFile::WriteHead(int width, int height, const GifPalette& palette, int plays,
                                 std::string& error) {
  std::vector<std::uint8_t> head;
  if (!EncodeHead(width, height, palette, plays, head)) {
    Abandon();
    return error = target_ + ": not enough memory for the GIF head", false;
  }
  if (!Write(head.data(), head.size(), error)) {
    Abandon();
    return false;
  }
  return true;
}

// Fails when nothing is open, as before Begin or after Finish. The size grows only once all the
// bytes are written. A failure does not abandon the output here; WriteHead and Finish do that
// themselves.
bool GifAnimationFile::Write(const void* data, std::size_t length, std::string& error) {
  if (fd_ < 0) return error = target_ + ": the GIF file is not open", false;
  if (!WriteAllBytes(fd_, data, length)) {
    return error = target_ + ": cannot write (" + Reason() + ")", false;
  }
  size_ += length;
  return true;
}

bool GifAnimationFile::Append(const GifFrame& frame, std::string& error) {
  return Write(frame.bytes.data(), frame.bytes.size(), error);
}

bool GifAnimationFile::Finish(std::string& error) {
  if (!Write(&kTrailer, 1, error)) {
    Abandon();
    return false;
  }
  if (direct_) {
    const int fd = fd_;
    // Cleared before closing, so a failed close is not tried again by the destructor on a number
    // that may since have been reused.
    fd_ = -1;
    if (owned_ && close(fd) != 0) {
      return error = target_ + ": cannot write (" + Reason() + ")", false;
    }
    return true;
  }
  // On disk before it takes the name, so a crash cannot leave a short file under it.
  if (fchmod(fd_, mode_) != 0 || fsync(fd_) != 0) {
    // The message is built before Abandon, whose own calls could overwrite errno.
    error = target_ + ": cannot write (" + Reason() + ")";
    Abandon();
    return false;
  }
  if (!temporary_->Place(target_, error)) {
    Abandon();
    return false;
  }
  Abandon();
  return true;
}
