// Reading a directory with readdir: the entry's type comes from the directory itself
// where the file system gives it, so a large folder costs one stat per link only.
#include "platform/commdlg/dir_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/commdlg/name_text.h"
#include "platform/commdlg/paths.h"
#include "platform/user/controls/list_dir.h"
#include "platform/user/controls/text_order.h"

namespace w16::commdlg {

bool ShownBefore(const ListedName& a, const ListedName& b) {
  return w16::detail::CompareListText(a.shown.c_str(), b.shown.c_str()) < 0;
}

int ReadListing(const std::string& dir, const std::vector<std::string>& patterns, Listing* out) {
  *out = Listing{};
  DIR* d = opendir(dir.c_str());
  if (!d) return errno ? errno : EIO;
  errno = 0;
  while (dirent* e = readdir(d)) {
    const char* name = e->d_name;
    if (name[0] == '.') continue;  // ".", ".." and hidden names
    bool isDir = e->d_type == DT_DIR;
    bool isFile = e->d_type == DT_REG;
    if (!isDir && !isFile) {
      // A link or an unknown type: what it leads to decides; a broken link is left out.
      struct stat st;
      if (stat(JoinPath(dir, name).c_str(), &st) != 0) continue;
      isDir = S_ISDIR(st.st_mode);
      isFile = S_ISREG(st.st_mode);
    }
    if (isDir)
      out->dirs.push_back(ListedName{name, ShownName(name)});
    else if (isFile && w16::detail::MatchesAny(patterns, name))
      out->files.push_back(ListedName{name, ShownName(name)});
  }
  closedir(d);
  std::sort(out->files.begin(), out->files.end(), ShownBefore);
  std::sort(out->dirs.begin(), out->dirs.end(), ShownBefore);
  return 0;
}

}  // namespace w16::commdlg
