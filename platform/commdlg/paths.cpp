// Path arithmetic and the few file-system questions the dialogs ask.
#include "platform/commdlg/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace w16::commdlg {

std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    // Empty parts are dropped, so "/a//b/" gives "a" and "b".
    if (j > i) parts.push_back(path.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

std::string ResolvePath(const std::string& base, const std::string& path) {
  std::string full;
  // Only a bare "~" or "~/" means home; "~x" is an ordinary name taken in `base`.
  if (path == "~" || path.rfind("~/", 0) == 0)
    full = HomeDirectory() + "/" + path.substr(1);
  else if (!path.empty() && path[0] == '/')
    full = path;
  else
    full = base + "/" + path;
  std::vector<std::string> kept;
  for (std::string& part : PathParts(full)) {
    if (part == ".") continue;
    if (part == "..") {
      // At the root there is nothing to pop, so "/../a" becomes "/a".
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(std::move(part));
  }
  std::string out;
  for (const std::string& part : kept) out += "/" + part;
  return out.empty() ? "/" : out;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::size_t ExtensionOffset(const std::string& name) {
  std::size_t dot = name.rfind('.');
  // "a.tar.gz" gives 6, the 'g'; ".profile" gives its full size, and so does "name.", whose last
  // dot has nothing after it.
  if (dot == std::string::npos || dot == 0) return name.size();
  return dot + 1;
}

std::string HomeDirectory() {
  // An unset, empty or relative HOME falls through to the password database.
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return pw->pw_dir;
  return "/";
}

std::string CurrentDirectory() {
  std::string buffer(4096, '\0');
  while (!getcwd(buffer.data(), buffer.size())) {
    // ERANGE means the buffer was too small. It doubles from 4096 bytes up to 2 MiB; a failure
    // there, or another error, gives "/".
    if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
    buffer.resize(buffer.size() * 2);
  }
  // Cuts the unused zeros after the path, which would otherwise count as part of the string.
  buffer.resize(buffer.find('\0'));
  return buffer;
}

PathKind KindOf(const std::string& path) {
  struct stat st;
  // Every stat failure counts as Missing, including a dangling link or a folder that may not be
  // searched.
  if (stat(path.c_str(), &st) != 0) return PathKind::Missing;
  // Whatever is not a directory is a File here, devices and sockets too.
  return S_ISDIR(st.st_mode) ? PathKind::Directory : PathKind::File;
}

}  // namespace w16::commdlg
