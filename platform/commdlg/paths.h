// Path arithmetic of the file dialogs, on byte strings: absolute paths are kept
// normalised ("/a/b", "/" for the root), so ".." goes back to the folder the user came
// from, as a file manager does, even through a link. Internal to the common dialogs.
#pragma once

#include <string>
#include <vector>

namespace w16::commdlg {

// `path` without empty, "." and ".." parts; relative paths are taken in `base` (itself
// absolute) and "~" or "~/..." in the home folder.
std::string ResolvePath(const std::string& base, const std::string& path);
// "/a/b" + "c" = "/a/b/c"; "/" + "c" = "/c".
std::string JoinPath(const std::string& dir, const std::string& name);
// The folder of an absolute path ("/" for "/" and "/x") and its last part ("" for "/").
std::string DirectoryOf(const std::string& path);
std::string NameOf(const std::string& path);
// The parts of an absolute path after the root.
std::vector<std::string> PathParts(const std::string& path);
// Offset of the extension's first letter in `name` (after its last '.', a leading dot
// not counting), or name.size() when it has none.
std::size_t ExtensionOffset(const std::string& name);
// $HOME, else the password database's home, else "/".
std::string HomeDirectory();
// The process's current directory, "/" when it cannot be told.
std::string CurrentDirectory();

// Kinds of what a path names (links followed).
enum class PathKind { Missing, Directory, File };
PathKind KindOf(const std::string& path);

}  // namespace w16::commdlg
