// The pure parts of the file dialogs: names shown for names on disk, path arithmetic,
// the shortened directory label, the filter list and the message texts.
#include <gtest/gtest.h>

#include <iterator>

#include "platform/commdlg/filters.h"
#include "platform/commdlg/messages.h"
#include "platform/commdlg/name_text.h"
#include "platform/commdlg/path_label.h"
#include "platform/commdlg/paths.h"

namespace w16::commdlg {
namespace {

TEST(FileDialogNames, NamesOnDiskAreShownLegiblyInLatin1) {
  struct Case {
    const char* disk;
    const char* shown;
  } cases[] = {
      {"tile.bmp", "tile.bmp"},
      {"my tile.bmp", "my tile.bmp"},
      {"\xC3\x89"
       "b\xC3\xA8"
       "ne.bmp",
       "\xC9"
       "b\xE8"
       "ne.bmp"},  // UTF-8 "Ébène"
      {"B\xC3\xA4"
       "ume.BMP",
       "B\xE4"
       "ume.BMP"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.bmp", "??.bmp"},  // letters beyond Latin-1
      {"\xF0\x9F\x98\x80.bmp", "?.bmp"},           // a four-byte letter
      {"\xE9t\xE9.bmp", "\xE9t\xE9.bmp"},          // a Latin-1 name from elsewhere
      {"a\nb.bmp", "a?b.bmp"},                     // control characters
      {"\xC2\x85x", "?x"},                         // a C1 control, well formed
      {"\xC0\xAF.bmp", "\xC0\xAF.bmp"},            // overlong: two Latin-1 bytes
      {"\xE6\x97", "\xE6?"},  // a cut sequence: a Latin-1 letter, then a C1 control
  };
  for (const Case& c : cases) EXPECT_EQ(ShownName(c.disk), c.shown) << c.disk;
}

TEST(FileDialogNames, TypedLatin1BecomesUtf8) {
  EXPECT_EQ(Utf8FromLatin1("\xC9"
                           "b\xE8"
                           "ne.bmp"),
            "\xC3\x89"
            "b\xC3\xA8"
            "ne.bmp");
  EXPECT_EQ(Utf8FromLatin1("plain"), "plain");
  // Every Latin-1 letter comes back as itself.
  std::string all;
  for (int c = 0xA0; c <= 0xFF; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(ShownName(Utf8FromLatin1(all)), all);
}

TEST(FileDialogPaths, TypedPathsResolveAgainstTheCurrentDirectoryAndHome) {
  setenv("HOME", "/home/me", 1);
  struct Case {
    const char* base;
    const char* typed;
    const char* full;
  } cases[] = {
      {"/a/b", "c", "/a/b/c"},         {"/a/b", "..", "/a"},
      {"/a/b", "../..", "/"},          {"/", "..", "/"},
      {"/a/b", "/x//y/./z", "/x/y/z"}, {"/a", "~", "/home/me"},
      {"/a", "~/p/q", "/home/me/p/q"}, {"/a", "./c/", "/a/c"},
      {"/a", "~x", "/a/~x"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.base, c.typed), c.full) << c.typed;
}

TEST(FileDialogPaths, NamePartsAndExtensions) {
  EXPECT_EQ(DirectoryOf("/a/b.bmp"), "/a");
  EXPECT_EQ(DirectoryOf("/b.bmp"), "/");
  EXPECT_EQ(NameOf("/a/b.bmp"), "b.bmp");
  struct Case {
    const char* name;
    std::size_t ext;
  } cases[] = {{"b.bmp", 2}, {"b", 1}, {".hidden", 7}, {"a.tar.gz", 6}, {"a.", 2}};
  for (const Case& c : cases) EXPECT_EQ(ExtensionOffset(c.name), c.ext) << c.name;
}

TEST(FileDialogPaths, TheDirectoryLabelKeepsTheStartAndTheEnd) {
  auto chars = [](const std::string& s) { return static_cast<int>(s.size()); };
  EXPECT_EQ(ShortenPath("/home/me", 20, chars), "/home/me");
  EXPECT_EQ(ShortenPath("/home/me/pictures/tiles/bmp", 24, chars), "/home/.../tiles/bmp");
  EXPECT_EQ(ShortenPath("/home/me/pictures/tiles/bmp", 16, chars), "/home/.../bmp");
  // Not even the last folder fits behind the first: the end of the path.
  EXPECT_EQ(ShortenPath("/home/averyveryverylongname", 12, chars), "...ylongname");
  EXPECT_EQ(ShortenPath("/abc", 2, chars), "...");
  for (int width : {4, 9, 15, 30})
    EXPECT_LE(chars(ShortenPath(std::string(300, 'a').insert(0, "/x/"), width, chars)),
              std::max(width, 3));
}

TEST(FileDialogFilters, PairsUpToTheEmptyString) {
  const char list[] = "Bitmaps\0*.bmp;*.dib\0All\0*.*\0";
  std::vector<FilterPair> pairs = ParseFilters(list);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].description, "Bitmaps");
  EXPECT_EQ(pairs[0].pattern, "*.bmp;*.dib");
  EXPECT_EQ(pairs[1].pattern, "*.*");
  EXPECT_TRUE(ParseFilters(nullptr).empty());
  EXPECT_EQ(ParseFilters("Lonely\0").size(), 0u);  // a description without a pattern
  EXPECT_TRUE(HasWildcard("*.bmp"));
  EXPECT_TRUE(HasWildcard("a?.bmp"));
  EXPECT_FALSE(HasWildcard("a.bmp"));
}

TEST(FileDialogMessages, ThePeriodsWords) {
  EXPECT_EQ(ProblemText(Problem::FileNotFound, "tile.bmp"),
            "tile.bmp\nFile not found.\nPlease verify the correct filename was given.");
  EXPECT_EQ(ProblemText(Problem::PathNotFound, "/x/y"),
            "/x/y\nPath does not exist.\nPlease verify the correct path was given.");
  EXPECT_EQ(ProblemText(Problem::Replace, "out.bmp"),
            "out.bmp\nThis file already exists.\nReplace existing file?");
  EXPECT_EQ(ProblemText(Problem::CannotReadFolder, "/root", EACCES),
            "/root\nCannot read this directory: Permission denied.");
}

}  // namespace
}  // namespace w16::commdlg
