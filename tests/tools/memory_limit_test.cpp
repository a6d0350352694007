// sterex-render under a lowered address-space limit: inputs whose buffers do not fit are
// refused in one line, with no file left, instead of ending the tool with an abort.
#include "tests/image/memory_limit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tool_fixture.h"

namespace {

using namespace tool_testing;
using memory_testing::AddressSpaceLimit;

TEST_F(SterexRenderTool, InputsTooLargeForMemoryAreRefused) {
  if (memory_testing::kAddressSanitizer) GTEST_SKIP() << "the sanitizer reserves the space";
  // 8192 by 8192 RGB: 400 MB of samples in a file of 200 KB.
  ASSERT_TRUE(memory_testing::WriteBlankPng((dir_ / "wide.png").string(), 8192, 8192, 2));
  // A file of 600 MB that takes no room on disk: the buffer to read it into is the problem.
  WriteAll(dir_ / "huge.png", "\x89PNG\r\n\x1a\n");
  ASSERT_EQ(truncate((dir_ / "huge.png").c_str(), 600000000), 0);
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--function", "201", "--pattern", "wide.png"},
       "wide.png: not enough memory to read the PNG file"},
      {{"--function", "201", "--pattern", "huge.png"},
       "huge.png: not enough memory to read the file (600000000 bytes)"},
  };
  const std::vector<std::string> before = Files();
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "out.bmp", "--threads", "2"});
    ToolRun run;
    {
      AddressSpaceLimit limit(256u << 20);
      ASSERT_TRUE(limit.set());
      run = Tool(args);
    }
    EXPECT_EQ(run.status, 1) << c.message << "\n" << run.err;
    EXPECT_EQ(run.err, std::string("sterex-render: ") + c.message + "\n");
    EXPECT_EQ(Files(), before);
  }
}

}  // namespace
