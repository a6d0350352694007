// Directory listing for LB_DIR and CB_DIR with POSIX calls.
#include "platform/user/controls/list_dir.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/user/controls/controls.h"
#include "platform/user/controls/text_order.h"

namespace w16::detail {

// Reads one directory and appends its entries to the caller's list in the form that list and combo
// boxes show. ListDirectory cuts filespec at the last slash into directory and pattern list,
// SplitPatterns cuts that list at semicolons, and MatchesAny tests regular file names against the
// pieces. Directories are listed without regard to the patterns. Files and directories are
// gathered apart, so each group can be sorted before it is appended.
std::vector<std::string> SplitPatterns(const std::string& filespec) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // After the last piece start is size() + 1, which ends the loop. Empty pieces, as in "a;;b", are
  // dropped.
  while (start <= filespec.size()) {
    std::size_t end = filespec.find(';', start);
    if (end == std::string::npos) end = filespec.size();
    std::string p = filespec.substr(start, end - start);
    // "*.*" means every file, with or without an extension.
    if (p == "*.*") p = "*";
    if (!p.empty()) out.push_back(p);
    start = end + 1;
  }
  if (out.empty()) out.push_back("*");
  return out;
}

bool MatchesAny(const std::vector<std::string>& patterns, const char* name) {
  for (const auto& p : patterns)
    if (fnmatch(p.c_str(), name, FNM_CASEFOLD) == 0) return true;
  return false;
}

namespace {

bool LessNoCase(const std::string& a, const std::string& b) {
  return CompareListText(a.c_str(), b.c_str()) < 0;
}

}  // namespace

bool ListDirectory(WPARAM attributes, const char* filespec, std::vector<std::string>* entries) {
  std::string s = filespec ? filespec : "";
  std::string dir = ".", pattern = s;
  if (auto slash = s.rfind('/'); slash != std::string::npos) {
    dir = slash == 0 ? "/" : s.substr(0, slash);
    pattern = s.substr(slash + 1);
  }
  const bool exclusive = (attributes & DDL_EXCLUSIVE) != 0;
  const bool wantFiles =
      !exclusive || (attributes & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE));
  const bool onlyReadOnly = exclusive && (attributes & DDL_READONLY) &&
                            !(attributes & (DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE));
  const bool wantDirs = (attributes & DDL_DIRECTORY) != 0;
  const bool wantHidden = (attributes & DDL_HIDDEN) != 0;
  std::vector<std::string> patterns = SplitPatterns(pattern);

  std::vector<std::string> files, dirs;
  if (wantFiles || wantDirs) {
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      if (name[0] == '.' && !wantHidden) continue;
      std::string path = dir == "/" ? "/" + name : dir + "/" + name;
      struct stat st;
      // stat follows links, so a link to a directory counts as a directory and a dangling link is
      // skipped.
      if (stat(path.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        if (wantDirs) dirs.push_back("[" + name + "]");
      } else if (S_ISREG(st.st_mode) && wantFiles && MatchesAny(patterns, name.c_str())) {
        // Read-only means that this process may not write the file.
        if (onlyReadOnly && access(path.c_str(), W_OK) == 0) continue;
        files.push_back(name);
      }
    }
    closedir(d);
    if (wantDirs) {
      char real[4096];
      // The root has no parent to offer. If the path cannot be resolved, "[..]" is still added.
      bool root = realpath(dir.c_str(), real) && std::string(real) == "/";
      if (!root) dirs.push_back("[..]");
    }
  }
  std::sort(files.begin(), files.end(), LessNoCase);
  std::sort(dirs.begin(), dirs.end(), LessNoCase);
  // Entries already in the list stay in front.
  entries->insert(entries->end(), files.begin(), files.end());
  entries->insert(entries->end(), dirs.begin(), dirs.end());
  if (attributes & DDL_DRIVES) entries->push_back("[-c-]");
  return true;
}

}  // namespace w16::detail
