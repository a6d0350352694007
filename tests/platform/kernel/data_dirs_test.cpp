// The data folder found from an executable's location: installed, build tree, neither.
#include "platform/kernel/data_dirs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/kernel/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using kernel_test::TempDir;
using kernel_test::WriteAll;

TEST(DataDirs, InstalledLayoutWinsOverAMarker) {
  TempDir root;
  fs::create_directories(root / "prefix/bin");
  fs::create_directories(root / "prefix/share/sterex");
  // The marker names the root itself, so a lookup that preferred it would return a different
  // folder from the installed one.
  WriteAll(root / w16::kDataDirMarker, root.path() + "\n");
  EXPECT_EQ(w16::data_directory_for(root / "prefix/bin"), root / "prefix/share/sterex");
}

TEST(DataDirs, BuildTreeMarkerIsFoundInAParentFolder) {
  TempDir root;
  fs::create_directories(root / "build/tools/deep");
  fs::create_directories(root / "source/resources");
  // The marker's text ends in a newline, so the comparisons below also check that the line end is
  // dropped from the path.
  WriteAll(root / "build" + "/" + w16::kDataDirMarker, root / "source/resources" + "\n");
  // The search starts two levels below the marker here, and in the marker's own folder on the next
  // line.
  EXPECT_EQ(w16::data_directory_for(root / "build/tools/deep"), root / "source/resources");
  EXPECT_EQ(w16::data_directory_for(root / "build"), root / "source/resources");
}

TEST(DataDirs, NothingFoundGivesEmpty) {
  TempDir root;
  fs::create_directories(root / "lonely/bin");
  EXPECT_EQ(w16::data_directory_for(root / "lonely/bin"), "");
  EXPECT_EQ(w16::data_directory_for(""), "");
  // A marker that names a folder which is gone counts as no data folder.
  WriteAll(root / w16::kDataDirMarker, root / "gone" + "\n");
  EXPECT_EQ(w16::data_directory_for(root / "lonely/bin"), "");
}

TEST(DataDirs, ThisBuildTreeFindsTheShippedPatternWithoutRegardToCase) {
  // This test looks from the real executable rather than a temporary tree, so it needs the shipped
  // data to be reachable from the build.
  const std::string dir = w16::data_directory();
  ASSERT_FALSE(dir.empty()) << "from " << w16::executable_directory();
  EXPECT_TRUE(fs::exists(dir + "/default.BMP"));
  // The result carries the spelling on disk, not the one asked for.
  EXPECT_EQ(w16::find_data_file("DEFAULT.bmp"), dir + "/default.BMP");
  EXPECT_EQ(w16::find_data_file("no-such-file.bin"), "");
}

}  // namespace
