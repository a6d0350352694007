// Reading a directory and the places of the drive box, on small trees and mount tables.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/commdlg/dir_listing.h"
#include "platform/commdlg/places.h"
#include "platform/user/controls/list_dir.h"
#include "tests/platform/commdlg/commdlg_fixture.h"

namespace commdlg_test {
namespace {

using namespace w16::commdlg;
using Listings = FileDialogTest;

// Reduces entries to their displayed names, keeping the order, so a listing compares with a plain
// list of strings.
std::vector<std::string> Shown(const std::vector<ListedName>& names) {
  std::vector<std::string> out;
  for (const auto& n : names) out.push_back(n.shown);
  return out;
}

// Seven entries in the root match *.bmp when case is ignored, but four are expected as files: the
// hidden file, the folder x.bmp and the broken link drop out. Folders are listed whatever the
// pattern, and target/inside.bmp does not appear because the reading stays at one level.
TEST_F(Listings, FilesMatchWithoutCaseFoldersIncludeLinksAndHiddenOrBrokenAreLeftOut) {
  File("TILE.BMP");
  File("b.bmp");
  File("a.Bmp");
  File("c.txt");
  File(".hidden.bmp");
  Folder("x.bmp");  // a folder named like the filter
  Folder("Sub");
  Folder(".config");
  File("target/inside.bmp");
  ASSERT_EQ(symlink(Path("target").c_str(), Path("link-to-dir").c_str()), 0);
  ASSERT_EQ(symlink(Path("b.bmp").c_str(), Path("link.bmp").c_str()), 0);
  ASSERT_EQ(symlink(Path("gone").c_str(), Path("broken.bmp").c_str()), 0);

  Listing l;
  ASSERT_EQ(ReadListing(root_, w16::detail::SplitPatterns("*.bmp"), &l), 0);
  EXPECT_EQ(Shown(l.files), (std::vector<std::string>{"a.Bmp", "b.bmp", "link.bmp", "TILE.BMP"}));
  EXPECT_EQ(Shown(l.dirs), (std::vector<std::string>{"link-to-dir", "Sub", "target", "x.bmp"}));

  // The same Listing is passed again, so five (the four bitmaps plus c.txt) also shows that old
  // entries are replaced, not added to.
  ASSERT_EQ(ReadListing(root_, w16::detail::SplitPatterns("*.txt;*.BMP"), &l), 0);
  EXPECT_EQ(l.files.size(), 5u);
  // Failures come back as errno values.
  EXPECT_EQ(ReadListing(Path("nowhere"), {"*"}, &l), ENOENT);
  EXPECT_EQ(ReadListing(Path("c.txt"), {"*"}, &l), ENOTDIR);
}

TEST_F(Listings, NonAsciiNamesKeepTheirBytesAndSortAsShown) {
  // The literals are split because a hex escape takes in every hex digit that follows: "\x89b"
  // would be read as one escape.
  File(
      "\xC3\x89"
      "b\xC3\xA8"
      "ne.bmp");
  File(
      "B\xC3\xA4"
      "ume.BMP");
  File("apple.bmp");
  Listing l;
  ASSERT_EQ(ReadListing(root_, {"*.bmp"}, &l), 0);
  ASSERT_EQ(l.files.size(), 3u);
  // Plain byte order would put the capital B before the small a.
  EXPECT_EQ(l.files[0].shown, "apple.bmp");
  EXPECT_EQ(l.files[1].disk,
            "B\xC3\xA4"
            "ume.BMP");
  EXPECT_EQ(l.files[1].shown,
            "B\xE4"
            "ume.BMP");
  EXPECT_EQ(l.files[2].disk,
            "\xC3\x89"
            "b\xC3\xA8"
            "ne.bmp");
}

TEST_F(Listings, PlacesAreRootHomeAndVolumesUnderMediaAndMnt) {
  std::string table = Path("mounts");
  // Of six lines two become volumes: proc and /mediafiles lie outside /media/ and /mnt/, the root
  // is already the first place, and the repeated /mnt/backup counts once. The table writes a space
  // as the octal escape \040, which must be decoded in the path.
  std::ofstream(table) << "proc /proc proc rw 0 0\n"
                          "/dev/sdb1 /media/me/USB\\040STICK vfat rw 0 0\n"
                          "/dev/sdc1 /mnt/backup ext4 rw 0 0\n"
                          "/dev/sda1 / ext4 rw 0 0\n"
                          "/dev/sdd1 /mediafiles ext4 rw 0 0\n"
                          "/dev/sdc1 /mnt/backup ext4 rw 0 0\n";
  std::vector<Place> places = ListPlaces(table.c_str());
  ASSERT_EQ(places.size(), 4u);
  EXPECT_EQ(places[0].kind, PlaceKind::Root);
  EXPECT_EQ(places[0].path, "/");
  EXPECT_EQ(places[1].kind, PlaceKind::Home);
  EXPECT_EQ(places[1].path, root_);
  EXPECT_EQ(places[2].path, "/media/me/USB STICK");
  EXPECT_EQ(places[3].path, "/mnt/backup");
  // The root contains this path too, but the deeper place wins.
  EXPECT_EQ(PlaceOf(places, "/mnt/backup/2020"), 3u);
  // A match must end at a path separator, so backupx is not inside backup and falls to the root.
  EXPECT_EQ(PlaceOf(places, "/mnt/backupx"), 0u);
  EXPECT_EQ(PlaceOf(places, root_ + "/tiles"), 1u);
  // Without a mount table: the root and home still.
  EXPECT_EQ(ListPlaces(Path("none").c_str()).size(), 2u);
}

}  // namespace
}  // namespace commdlg_test
