// Reading the scene values from a settings file: keys, defaults and conversions.
#include "app/settings/scene_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class RenderSceneSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/sterex-settings-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    file_ = dir_ + "/STEREX.INI";
    SceneSettings = SceneSettingsRecord{};
  }
  void TearDown() override {
    std::remove(file_.c_str());
    rmdir(dir_.c_str());
  }
  void Write(const std::string& text) { std::ofstream(file_) << text; }

  std::string dir_;
  std::string file_;
};

TEST_F(RenderSceneSettings, MissingFileGivesTheDefaults) {
  ReadSceneSettings(file_.c_str());
  const SceneSettingsRecord& s = SceneSettings;
  EXPECT_EQ(s.Rows, 600);
  EXPECT_EQ(s.Cols, 800);
  EXPECT_EQ(s.PixelSize, 0.5f);
  EXPECT_EQ(s.EyeDistance, 90.0f);
  EXPECT_EQ(s.PictureDistance, 300.0f);
  EXPECT_EQ(s.Multiplication, 1.0f);
  EXPECT_EQ(s.Bias, 0.0f);
  EXPECT_EQ(s.Average, 0);  // read only once the pattern is loaded
  ReadAverageSetting(file_.c_str());
  EXPECT_EQ(s.Average, 1);
  EXPECT_NE(access(file_.c_str(), F_OK), 0);  // reading creates nothing
}

TEST_F(RenderSceneSettings, KeysSectionsAndConversions) {
  Write(
      "[Output]\nRows=70000\nCols=-12\nPixelSize=0.25 mm\n"
      "[Scene]\nEyeDistance=  62.5\nPictureDistance=abc\n"
      "[Surface]\nMultiplication=2e1\nBias=-7.75\nAverage=0\n"
      // A key in the wrong section is not found there.
      "[Other]\nBias=99\n");
  ReadSceneSettings(file_.c_str());
  ReadAverageSetting(file_.c_str());
  const SceneSettingsRecord& s = SceneSettings;
  EXPECT_EQ(s.Rows, 4464);  // the low 16 bits of 70000
  EXPECT_EQ(s.Cols, -12);
  EXPECT_EQ(s.PixelSize, 0.25f);  // trailing text ignored
  EXPECT_EQ(s.EyeDistance, 62.5f);
  EXPECT_EQ(s.PictureDistance, 0.0f);  // no number
  EXPECT_EQ(s.Multiplication, 20.0f);
  EXPECT_EQ(s.Bias, -7.75f);
  EXPECT_EQ(s.Average, 0);
}

TEST_F(RenderSceneSettings, FloatsAreConvertedAtDoublePrecisionThenStored) {
  // Just above the midpoint between the floats 0.5 and 0.50000006: read straight into a
  // float it would round up, but the double it converts to is the midpoint itself, which
  // the store rounds to even.
  Write("[Output]\nPixelSize=0.50000002980232239\n");
  ReadSceneSettings(file_.c_str());
  EXPECT_EQ(SceneSettings.PixelSize, 0.5f);
}

TEST_F(RenderSceneSettings, OnlySeventyNineCharactersOfAValueAreUsed) {
  // 78 zeros and a 7 fit in the buffer; one more zero pushes the 7 out.
  Write("[Scene]\nEyeDistance=" + std::string(78, '0') +
        "7\nPictureDistance=" + std::string(79, '0') + "7\n");
  ReadSceneSettings(file_.c_str());
  EXPECT_EQ(SceneSettings.EyeDistance, 7.0f);
  EXPECT_EQ(SceneSettings.PictureDistance, 0.0f);
}

TEST(RenderSettingText, ReadsLikeAtof) {
  struct Case {
    const char* text;
    float value;
  } const cases[] = {
      {"", 0},
      {"  12.5mm", 12.5f},
      {"-3", -3},
      {"+.5", 0.5f},
      {"1e2x", 100},
      {"x1", 0},
      {"90.00", 90},
      {"7.", 7},
      {"1e", 1},
      {"2E+1", 20},
      {"3e-x", 3},
      {".", 0},
      {"-.e5", 0},
      {"- 5", 0},
      {"\t\v 4", 4},
      // Only the decimal form is a number: the C library would read these as 16, 16,
      // infinity and NaN.
      {"0x10", 0},
      {"0X1p4", 0},
      {"inf", 0},
      {"-Infinity", 0},
      {"nan", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SettingTextToFloat(c.text), c.value) << c.text;
}

}  // namespace
