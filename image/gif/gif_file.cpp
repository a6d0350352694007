#include "image/gif/gif_file.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "image/gif/gif_memory_encoder.h"
#include "platform/kernel/file_mode.h"

namespace {

constexpr GifByteType kTrailer = 0x3B;

std::string Reason() {
  return std::strerror(errno);
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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

// The name of the file `path` reaches, links followed one by one (a dangling link to the
// file it would make), so that the file is replaced and never a link. `existing` is what
// stat found through every link, when the file exists: the name must lead to that file, as
// a link of /proc to a deleted file does not.
bool FindFileName(const std::string& path, const struct stat* existing, std::string& name,
                  std::string& error) {
  std::string current = path;
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0) {
      if (existing != nullptr) break;
      name = current;  // a new file
      return true;
    }
    if (!S_ISLNK(info.st_mode)) {
      if (existing != nullptr &&
          (info.st_dev != existing->st_dev || info.st_ino != existing->st_ino)) {
        break;
      }
      name = current;
      return true;
    }
    std::string link(4096, '\0');
    const ssize_t length = readlink(current.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<std::size_t>(length) == link.size()) break;
    link.resize(static_cast<std::size_t>(length));
    current = link.front() == '/' ? link : DirectoryOf(current) + "/" + link;
  }
  error = path + ": cannot find the file's name through its links";
  return false;
}

}  // namespace

GifAnimationFile::~GifAnimationFile() {
  Abandon();
}

void GifAnimationFile::Abandon() {
  if (fd_ >= 0 && owned_) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

bool GifAnimationFile::Begin(const std::string& path, int width, int height,
                             const GifPalette& palette, int plays, std::string& error) {
  Abandon();
  size_ = 0;
  if (!CheckScreen(path, width, height, plays, error)) return false;

  target_ = path;
  struct stat existing {};
  exists_ = stat(path.c_str(), &existing) == 0;  // through every link
  if (exists_ && S_ISDIR(existing.st_mode)) return error = path + ": is a directory", false;
  if (exists_ && S_ISBLK(existing.st_mode)) return error = path + ": is a block device", false;
  // A device, FIFO or socket cannot be replaced by another file: it is written in place.
  direct_ = exists_ && !S_ISREG(existing.st_mode);
  if (!direct_ && !FindFileName(path, exists_ ? &existing : nullptr, target_, error)) return false;
  if (exists_ && !direct_ && w16::detail::file_is_read_only(target_, existing)) {
    return error = path + ": cannot replace the file (" + std::strerror(EACCES) + ")", false;
  }
  mode_ = exists_ ? existing.st_mode & 07777 : w16::detail::new_file_mode();

  if (direct_) {
    fd_ = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) return error = path + ": cannot write (" + Reason() + ")", false;
    owned_ = true;
  } else {
    const std::string dir = DirectoryOf(target_);
    fd_ = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      // No unnamed files here: a hidden one beside the target.
      temporary_ = dir + "/." + BaseNameOf(target_) + ".XXXXXX";
      fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
      if (fd_ < 0) {
        temporary_.clear();
        return error = path + ": cannot create a file next to it (" + Reason() + ")", false;
      }
    }
    owned_ = true;
  }
  return WriteHead(width, height, palette, plays, error);
}

bool GifAnimationFile::BeginStream(int fd, const std::string& name, int width, int height,
                                   const GifPalette& palette, int plays, std::string& error) {
  Abandon();
  size_ = 0;
  target_ = name;
  if (!CheckScreen(name, width, height, plays, error)) return false;
  fd_ = fd;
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

bool GifAnimationFile::Write(const void* data, std::size_t length, std::string& error) {
  if (fd_ < 0) return error = target_ + ": the GIF file is not open", false;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (length > 0) {
    const ssize_t written = write(fd_, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return error = target_ + ": cannot write (" + Reason() + ")", false;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
    size_ += static_cast<std::uint64_t>(written);
  }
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
    fd_ = -1;
    if (owned_ && close(fd) != 0) {
      return error = target_ + ": cannot write (" + Reason() + ")", false;
    }
    return true;
  }
  // On disk before it takes the name, so a crash cannot leave a short file under it.
  if (fchmod(fd_, mode_) != 0 || fsync(fd_) != 0) {
    error = target_ + ": cannot write (" + Reason() + ")";
    Abandon();
    return false;
  }
  if (temporary_.empty()) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      Abandon();
      return true;
    }
    if (errno != EEXIST) {
      error = target_ + ": cannot create the file (" + Reason() + ")";
      Abandon();
      return false;
    }
    // The target exists: a hidden name beside it first, which then replaces it.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && temporary_.empty(); ++attempt) {
      std::string name =
          DirectoryOf(target_) + "/." + BaseNameOf(target_) + "." + std::to_string(random());
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temporary_ = name;
      } else if (errno != EEXIST) {
        break;
      }
    }
    if (temporary_.empty()) {
      error = target_ + ": cannot create a file next to it (" + Reason() + ")";
      Abandon();
      return false;
    }
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = target_ + ": cannot replace the file (" + Reason() + ")";
    Abandon();
    return false;
  }
  temporary_.clear();
  Abandon();
  return true;
}
