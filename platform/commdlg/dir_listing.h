// One directory as the file dialogs list it. Internal to the common dialogs.
#pragma once

#include <string>
#include <vector>

namespace w16::commdlg {

struct ListedName {
  std::string disk;   // the name's bytes on disk
  std::string shown;  // what the dialog shows (see ShownName)
};

struct Listing {
  std::vector<ListedName> files;  // regular files (and links to them) that match
  std::vector<ListedName> dirs;   // directories, links to directories among them
};

// Reads `dir`: the files whose names match one of `patterns` (without regard to case)
// and every subdirectory, each group sorted by what is shown, as a sorted list box keeps
// it. Names beginning with '.' are left out, as are broken links. Returns 0, or the
// errno of a directory that cannot be read.
int ReadListing(const std::string& dir, const std::vector<std::string>& patterns, Listing* out);

// The order of a sorted list box (see CompareListText).
bool ShownBefore(const ListedName& a, const ListedName& b);

}  // namespace w16::commdlg
