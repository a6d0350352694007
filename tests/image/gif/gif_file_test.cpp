// The animation file: the loop extension, and a file that is whole or absent.
#include "image/gif/gif_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "gif_decoded.h"
#include "gif_pictures.h"

namespace {

namespace fs = std::filesystem;
using giftest::MakePicture;
using giftest::Picture;

class GifFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gif_file_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    picture_ = MakePicture(4, 6, 5, [](int x, int y) { return (x * y) % 4; });
    std::string error;
    ASSERT_TRUE(MakeGifPalette(picture_.get(), palette_, error));
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  // Starts a file at `path` and appends the one picture.
  bool BeginWithFrame(GifAnimationFile& file, const std::string& path, int plays,
                      std::string& error) {
    GifFrame frame;
    return file.Begin(path, 6, 5, palette_, plays, error) &&
           EncodeGifFrame(palette_, nullptr, picture_.get(), 7, frame, error) &&
           file.Append(frame, error);
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir_;
  Picture picture_;
  GifPalette palette_;
};

TEST_F(GifFile, TellsViewersHowOftenToPlay) {
  // plays -> the loop count viewers read (repeats after the first), -1 for no extension
  const std::pair<int, int> cases[] = {{0, 0}, {1, -1}, {2, 1}, {10, 9}, {kGifMostPlays, 65535}};
  for (auto [plays, loops] : cases) {
    const std::string path = (dir_ / "loop.gif").string();
    GifAnimationFile file;
    std::string error;
    ASSERT_TRUE(BeginWithFrame(file, path, plays, error)) << error;
    ASSERT_TRUE(file.Finish(error)) << error;
    EXPECT_EQ(file.Size(), fs::file_size(path));
    giftest::DecodedGif gif;
    ASSERT_TRUE(giftest::DecodeGifFile(path, gif, error)) << error;
    EXPECT_EQ(gif.loops, loops) << "plays " << plays;
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.frames[0].pixels, giftest::TopDownPixels(picture_.get()));
  }
}

TEST_F(GifFile, ReplacesAnExistingFileOnlyWhenFinished) {
  const fs::path path = dir_ / "scene.gif";
  { std::ofstream(path) << "old"; }
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("scene.gif", dir_ / "link.gif");

  std::string error;
  {
    GifAnimationFile abandoned;  // dropped unfinished
    ASSERT_TRUE(BeginWithFrame(abandoned, path.string(), 0, error)) << error;
  }
  GifAnimationFile cancelled;
  ASSERT_TRUE(BeginWithFrame(cancelled, path.string(), 0, error)) << error;
  cancelled.Abandon();
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.gif", "scene.gif"}));

  // Written through the link: the link stays, the file it names is replaced and keeps
  // its permissions.
  GifAnimationFile file;
  ASSERT_TRUE(BeginWithFrame(file, (dir_ / "link.gif").string(), 0, error)) << error;
  EXPECT_EQ(Contents(path), "old");
  ASSERT_TRUE(file.Finish(error)) << error;
  EXPECT_EQ(Contents(path).substr(0, 6), "GIF89a");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.gif"));
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.gif", "scene.gif"}));
}

TEST_F(GifFile, WritesTheFileLinksLeadToAndStreamsInPlace) {
  std::string error;
  const auto write = [&](const std::string& path) {
    GifAnimationFile file;
    return BeginWithFrame(file, path, 0, error) && file.Finish(error);
  };
  const auto isGif = [](const fs::path& path) { return Contents(path).substr(0, 6) == "GIF89a"; };

  // A chain of relative links: the file at its end is replaced, the links stay.
  fs::create_directories(dir_ / "sub");
  { std::ofstream(dir_ / "sub" / "c.gif") << "old"; }
  fs::create_symlink("sub/c.gif", dir_ / "b.gif");
  fs::create_symlink("b.gif", dir_ / "a.gif");
  ASSERT_TRUE(write((dir_ / "a.gif").string())) << error;
  EXPECT_TRUE(isGif(dir_ / "sub" / "c.gif"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "a.gif"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "b.gif"));

  // A dangling link makes the file it names.
  fs::create_symlink("made.gif", dir_ / "dangling.gif");
  ASSERT_TRUE(write((dir_ / "dangling.gif").string())) << error;
  EXPECT_TRUE(isGif(dir_ / "made.gif"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.gif"));

  // Through a descriptor's link in /proc, as /dev/stdout leads to a file the shell opened:
  // the file is replaced, and the link is never touched.
  const int open_fd = ::open((dir_ / "shell.gif").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(open_fd, 0);
  fs::create_symlink("/proc/self/fd/" + std::to_string(open_fd), dir_ / "stdout.gif");
  ASSERT_TRUE(write((dir_ / "stdout.gif").string())) << error;
  EXPECT_TRUE(isGif(dir_ / "shell.gif"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "stdout.gif"));
  // ... and one that leads to a file no longer in any folder has no name to replace.
  fs::remove(dir_ / "shell.gif");
  EXPECT_FALSE(write((dir_ / "stdout.gif").string()));
  EXPECT_NE(error.find("cannot find the file's name"), std::string::npos) << error;
  ::close(open_fd);

  // A FIFO is written in place, as its reader takes it.
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] { read = Contents(dir_ / "fifo"); });
  EXPECT_TRUE(write((dir_ / "fifo").string())) << error;
  reader.join();
  EXPECT_EQ(read.substr(0, 6), "GIF89a");
  EXPECT_EQ(read.back(), ';');
  EXPECT_TRUE(write("/dev/null")) << error;

  // An open descriptor, left open.
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  GifFrame frame;
  GifAnimationFile stream;
  ASSERT_TRUE(stream.BeginStream(pipe_fds[1], "standard output", 6, 5, palette_, 0, error));
  ASSERT_TRUE(EncodeGifFrame(palette_, nullptr, picture_.get(), 7, frame, error));
  ASSERT_TRUE(stream.Append(frame, error) && stream.Finish(error)) << error;
  EXPECT_EQ(::write(pipe_fds[1], "!", 1), 1) << "still open";
  ::close(pipe_fds[1]);
  std::string piped;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) piped.append(buffer, n);
  ::close(pipe_fds[0]);
  EXPECT_EQ(piped.size(), stream.Size() + 1);
  EXPECT_EQ(piped.substr(0, 6), "GIF89a");
}

TEST_F(GifFile, RefusesWhatCannotBeWrittenWithTheReason) {
  { std::ofstream(dir_ / "locked.gif") << "keep"; }
  fs::permissions(dir_ / "locked.gif", fs::perms::owner_read);
  fs::create_directories(dir_ / "folder.gif");
  struct Case {
    std::string path;
    int width, plays;
    const char* reason;
  } cases[] = {
      {(dir_ / "missing" / "a.gif").string(), 6, 0, "cannot create a file next to it"},
      {(dir_ / "folder.gif").string(), 6, 0, "is a directory"},
      {(dir_ / "locked.gif").string(), 6, 0, "cannot replace the file"},
      {(dir_ / "a.gif").string(), 6, -1, "plays"},
      {(dir_ / "a.gif").string(), 6, kGifMostPlays + 1, "plays"},
      {(dir_ / "a.gif").string(), 0, 0, "0 by 5 pixels"},
  };
  for (const Case& c : cases) {
    GifAnimationFile file;
    std::string error;
    EXPECT_FALSE(file.Begin(c.path, c.width, 5, palette_, c.plays, error)) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_EQ(Contents(dir_ / "locked.gif"), "keep");
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder.gif", "locked.gif"}));
}

TEST_F(GifFile, AWriteThatFailsIsReported) {
  // /dev/full takes no bytes: a device is written directly, and the failure is reported.
  GifAnimationFile file;
  std::string error;
  EXPECT_FALSE(BeginWithFrame(file, "/dev/full", 0, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
