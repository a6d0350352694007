// Where sterex-render's picture goes when the output name is not a plain file: a link is
// followed and the file it names replaced whole; a FIFO, a socket and a character device
// are written in place, "-" is standard output; names up to the length limit are replaced
// as often as others.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "tool_fixture.h"

namespace {

using namespace tool_testing;

const std::vector<std::string> kPicture = {"--function", "203", "--cols", "480", "--rows", "60"};

class PictureTargets : public SterexRenderTool {
 protected:
  ToolRun Render(const std::string& output) {
    std::vector<std::string> args = kPicture;
    args.insert(args.end(), {"-o", output});
    return Tool(args);
  }
  // The bytes of the picture written to a new plain file.
  std::string Reference(const std::string& extension) {
    const fs::path file = dir_ / ("reference." + extension);
    EXPECT_EQ(Render(file.filename()).status, 0);
    std::string bytes = ReadAll(file);
    fs::remove(file);
    return bytes;
  }
  bool IsLink(const char* name) { return fs::is_symlink(dir_ / name); }
};

// Reads everything from `fd` and closes it.
std::string Drain(int fd) {
  std::string bytes;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return bytes;
}

TEST_F(PictureTargets, LinksAreFollowedAndTheirTargetReplacedWhole) {
  const std::string bmp = Reference("bmp");
  const std::string png = Reference("png");
  WriteAll(dir_ / "real.bmp", "the previous picture");
  fs::create_symlink("real.bmp", dir_ / "link.bmp");
  // A chain through a folder, ending in a name that does not exist yet.
  fs::create_directories(dir_ / "sub");
  fs::create_symlink("sub/middle.png", dir_ / "chain.png");
  fs::create_symlink("../new.png", dir_ / "sub" / "middle.png");
  fs::create_symlink("loop.bmp", dir_ / "loop.bmp");

  ASSERT_EQ(Render("link.bmp").status, 0);
  EXPECT_TRUE(IsLink("link.bmp"));
  EXPECT_TRUE(ReadAll(dir_ / "real.bmp") == bmp);
  ASSERT_EQ(Render("chain.png").status, 0);
  EXPECT_TRUE(IsLink("chain.png"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "sub" / "middle.png"));
  EXPECT_TRUE(ReadAll(dir_ / "new.png") == png);

  const ToolRun loop = Render("loop.bmp");
  EXPECT_EQ(loop.status, 1);
  EXPECT_EQ(loop.err, "sterex-render: loop.bmp: too many levels of symbolic links\n");
  EXPECT_EQ(Files(), (std::vector<std::string>{"chain.png", "link.bmp", "loop.bmp", "new.png",
                                               "real.bmp", "sub"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "sub"), fs::directory_iterator{}), 1);
}

// /dev/stdout and the links of /proc lead to what a descriptor is open on: a pipe is
// written in place (the name the link holds, "pipe:[N]", is no file), a file replaced under
// its own name.
TEST_F(PictureTargets, DescriptorLinksLeadToThePipeOrFileTheyAreOpenOn) {
  const std::string bmp = Reference("bmp");
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  fs::create_symlink("/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(fds[1]),
                     dir_ / "piped.bmp");
  std::string received;
  std::thread reader([&] { received = Drain(fds[0]); });
  const ToolRun piped = Render("piped.bmp");
  close(fds[1]);
  reader.join();
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_TRUE(received == bmp) << received.size() << " bytes of " << bmp.size();

  const ToolRun toFile = Render("/dev/stdout");  // the fixture's file for standard output
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_TRUE(toFile.out == bmp) << toFile.out.size() << " bytes of " << bmp.size();
  EXPECT_TRUE(IsLink("piped.bmp"));
  EXPECT_EQ(Files(), (std::vector<std::string>{"piped.bmp"}));
}

// A FIFO's reader and a socket's listener get the whole picture as a stream; the FIFO and
// the socket stay what they were.
TEST_F(PictureTargets, FifosAndSocketsAreWrittenInPlace) {
  const std::string bmp = Reference("bmp");
  const std::string png = Reference("png");
  for (const std::string name : {"pipe.bmp", "pipe.png"}) {
    SCOPED_TRACE(name);
    const fs::path fifo = dir_ / name;
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = Drain(open(fifo.c_str(), O_RDONLY | O_CLOEXEC)); });
    // Kept open so that the reader can be released even if the FIFO's name is lost.
    const int kept = open(fifo.c_str(), O_PATH | O_CLOEXEC);
    const ToolRun run = Render(name);
    const int release =
        open(("/proc/self/fd/" + std::to_string(kept)).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (release >= 0) close(release);  // the reader is still waiting: it reads an end
    close(kept);
    reader.join();
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string& expected = name.ends_with(".png") ? png : bmp;
    EXPECT_TRUE(received == expected) << received.size() << " bytes of " << expected.size();
    EXPECT_TRUE(fs::is_fifo(fifo));
    fs::remove(fifo);
  }

  const fs::path path = dir_ / "socket.bmp";
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  std::string received;
  std::thread server([&] { received = Drain(accept(listener, nullptr, nullptr)); });
  const ToolRun run = Render("socket.bmp");
  server.join();
  close(listener);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(received == bmp) << received.size() << " bytes of " << bmp.size();
  EXPECT_TRUE(fs::is_socket(path));
}

// "-o -" writes the picture to standard output, BMP or with --format png, and nothing to
// the folder.
TEST_F(PictureTargets, DashWritesToStandardOutput) {
  const std::string bmp = Reference("bmp");
  const std::string png = Reference("png");
  const std::vector<std::string> before = Files();
  for (const bool asPng : {false, true}) {
    std::vector<std::string> args = kPicture;
    args.insert(args.end(), {"-o", "-"});
    if (asPng) args.insert(args.end(), {"--format", "png"});
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == (asPng ? png : bmp)) << run.out.size() << " bytes";
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(Files(), before);
}

// A character device takes the picture in place and stays a device; a block device is
// refused untouched. Device nodes can be made only by root.
TEST_F(PictureTargets, DevicesAreWrittenInPlaceOrRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
  const fs::path null = dir_ / "null.bmp";
  ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  const ToolRun written = Render("null.bmp");
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_TRUE(fs::is_character_file(null));

  const fs::path disk = dir_ / "disk.bmp";
  ASSERT_EQ(mknod(disk.c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
  const ToolRun refused = Render("disk.bmp");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "sterex-render: disk.bmp: is a block device\n");
  EXPECT_TRUE(fs::is_block_file(disk));
  EXPECT_EQ(Files(), (std::vector<std::string>{"disk.bmp", "null.bmp"}));
}

// The hidden temporary name beside an output of 248 to 255 bytes stays within the limit,
// so the output can be replaced again.
TEST_F(PictureTargets, NamesUpToTheLengthLimitAreReplacedAgain) {
  for (const std::size_t length : {248u, 251u, 255u}) {
    for (const std::string extension : {".bmp", ".png"}) {
      const std::string name = std::string(length - extension.size(), 'n') + extension;
      SCOPED_TRACE(std::to_string(length) + extension);
      for (int round = 0; round < 2; ++round) {
        const ToolRun run = Render(name);
        EXPECT_EQ(run.status, 0) << run.err;
      }
      EXPECT_EQ(Files(), std::vector<std::string>{name});
      fs::remove(dir_ / name);
    }
  }
}

}  // namespace
