// sterex-scenegen: the moving scene a user tries animated stereograms with.
#include <gtest/gtest.h>

#include <algorithm>

#include "image/readers/image_file.h"
#include "tool_fixture.h"

namespace {

using tool_testing::SterexRenderTool;

// Runs the scene generator through the shared tool fixture and judges it by its exit status, its
// messages and the files it leaves. A good run has its PNGs decoded to grey, and the brightest
// pixel of each stands for the sphere's place, so the movement can be checked without comparing
// whole pictures. Bad command lines must leave the folder empty.
class SceneGenerator : public SterexRenderTool {};

// Where the sphere is nearest (the brightest level) in a depth map.
std::pair<std::uint32_t, std::uint32_t> Nearest(const DecodedImage& map) {
  // On a tie the first maximum in row order wins. The index is split by the width: in a map 80
  // wide, sample 2450 is column 50, row 30.
  const auto top = std::max_element(map.samples.begin(), map.samples.end()) - map.samples.begin();
  return {static_cast<std::uint32_t>(top) % map.width, static_cast<std::uint32_t>(top) / map.width};
}

TEST_F(SceneGenerator, WritesNumberedDepthMapsOfASphereThatMovesAndComesBack) {
  const tool_testing::ToolRun run =
      Run(STEREX_SCENEGEN_TOOL, {"--frames", "4", "--cols", "80", "--rows", "60", "."});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Files(), (std::vector<std::string>{"sphere001.png", "sphere002.png", "sphere003.png",
                                               "sphere004.png"}));
  std::vector<std::pair<std::uint32_t, std::uint32_t>> centres;
  // The names come in the order expected above, so centres[0] belongs to sphere001.png.
  for (const std::string& name : Files()) {
    DecodedImage map;
    std::string error;
    ASSERT_TRUE(
        ReadPngOrJpegFile((dir_ / name).string(), ReadPurpose::Grey, ReadLimits{}, map, error))
        << error;
    ASSERT_EQ(map.width, 80u);
    ASSERT_EQ(map.height, 60u);
    EXPECT_EQ(map.samples.front(), 0) << "the background is far";
    EXPECT_GE(*std::max_element(map.samples.begin(), map.samples.end()), 250);
    centres.push_back(Nearest(map));
  }
  // Left, then lower in the middle, right, higher in the middle: a loop.
  EXPECT_LT(centres[0].first, 40u);
  EXPECT_GT(centres[2].first, 40u);
  EXPECT_NE(centres[1].second, centres[3].second);
}

TEST_F(SceneGenerator, RefusesMistakesWithoutWriting) {
  // In turn: no arguments, a count of zero, a size that is no number, an option without its value,
  // an unknown option, and two folders.
  const std::vector<std::string> mistakes[] = {
      {},         {"--frames", "0", "."}, {"--cols", "wide", "."},
      {"--rows"}, {"--bogus", "."},       {"a", "b"}};
  for (const auto& args : mistakes) {
    const tool_testing::ToolRun run = Run(STEREX_SCENEGEN_TOOL, args);
    EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(run.err.find("sterex-scenegen: "), std::string::npos);
  }
  EXPECT_TRUE(Files().empty());
}

}  // namespace
