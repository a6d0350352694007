// OK: what the name field holds decides. A directory is entered, a pattern filters the
// list, a file name is checked as the record's flags ask and ends the dialog.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/commdlg/file_dialog_state.h"
#include "platform/commdlg/messages.h"
#include "platform/commdlg/name_text.h"
#include "platform/commdlg/paths.h"
#include "platform/user/controls/text_order.h"
#include "platform/user/dialogs/dialogs.h"

namespace w16::commdlg {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           using w16::detail::FoldCase;
           return FoldCase(static_cast<unsigned char>(x)) ==
                  FoldCase(static_cast<unsigned char>(y));
         });
}

// The name on disk in `dir` that typed text stands for: the text's own bytes when such a
// name exists, else a name shown as the text, else one shown so but for case, else the
// text's bytes.
std::string DiskPart(const std::string& dir, const std::string& typed) {
  std::string bytes = Utf8FromLatin1(typed);
  if (Exists(JoinPath(dir, bytes))) return bytes;
  DIR* d = opendir(dir.c_str());
  if (!d) return bytes;
  std::string exact, noCase;
  while (dirent* e = readdir(d)) {
    std::string shown = ShownName(e->d_name);
    if (shown == typed) {
      exact = e->d_name;
      break;
    }
    if (noCase.empty() && SameNoCase(shown, typed)) noCase = e->d_name;
  }
  closedir(d);
  return !exact.empty() ? exact : !noCase.empty() ? noCase : bytes;
}

// Typed text (absolute, relative to the current directory, or from "~") as a path on
// disk; ".." goes back a part of the path as shown.
std::string DiskPath(const FileDialogState& st, const std::string& typed) {
  std::string path = st.dir;
  std::string rest = typed;
  if (!typed.empty() && typed[0] == '/') {
    path = "/";
  } else if (typed == "~" || typed.rfind("~/", 0) == 0) {
    path = ResolvePath("/", HomeDirectory());
    rest = typed.substr(1);
  }
  for (const std::string& part : PathParts(rest)) {
    if (part == ".") continue;
    if (part == "..")
      path = DirectoryOf(path);
    else
      path = JoinPath(path, DiskPart(path, part));
  }
  return path;
}

// The last typed part when it is a pattern, with the folder typed before it.
bool SplitPattern(const std::string& typed, std::string* folder, std::string* pattern) {
  std::size_t slash = typed.rfind('/');
  *pattern = slash == std::string::npos ? typed : typed.substr(slash + 1);
  *folder = slash == std::string::npos ? "" : typed.substr(0, slash + 1);
  return HasWildcard(*pattern) && !HasWildcard(*folder);
}

// A listed file whose shown name is exactly the text (names shown with '?' included).
const ListedName* ListedFile(const FileDialogState& st, const std::string& typed) {
  for (const ListedName& n : st.listing.files)
    if (n.shown == typed) return &n;
  return nullptr;
}

void CopyTruncated(const std::string& text, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return;
  std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  // Never ends inside a UTF-8 letter.
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// Writes the choice into the record and ends the dialog; a path longer than the record's
// buffer ends it with FNERR_BUFFERTOOSMALL and nothing written.
void Finish(HWND dialog, FileDialogState& st, const std::string& path) {
  OPENFILENAME& ofn = *st.ofn;
  if (path.size() + 1 > ofn.nMaxFile) {
    st.error = FNERR_BUFFERTOOSMALL;
    EndDialog(dialog, 0);
    return;
  }
  std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
  std::string name = NameOf(path);
  std::size_t offset = path.size() - name.size();
  ofn.nFileOffset = static_cast<UINT>(offset);
  ofn.nFileExtension = static_cast<UINT>(offset + ExtensionOffset(name));
  CopyTruncated(name, ofn.lpstrFileTitle, ofn.nMaxFileTitle);
  if (st.filter >= 0) ofn.nFilterIndex = static_cast<DWORD>(st.filter + 1);
  if (GetDlgItem(dialog, chx1) && !(ofn.Flags & OFN_HIDEREADONLY)) {
    if (IsDlgButtonChecked(dialog, chx1))
      ofn.Flags |= OFN_READONLY;
    else
      ofn.Flags &= ~OFN_READONLY;
  }
  std::string ext = name.substr(ExtensionOffset(name));
  if (ofn.lpstrDefExt && strcasecmp(ext.c_str(), ofn.lpstrDefExt) != 0)
    ofn.Flags |= OFN_EXTENSIONDIFFERENT;
  else
    ofn.Flags &= ~OFN_EXTENSIONDIFFERENT;
  st.chosen = true;
  EndDialog(dialog, 1);
}

void ChooseFile(HWND dialog, FileDialogState& st, std::string path) {
  const OPENFILENAME& ofn = *st.ofn;
  std::string name = NameOf(path);
  PathKind kind = KindOf(path);
  if (kind == PathKind::Missing && ofn.lpstrDefExt && ofn.lpstrDefExt[0] &&
      ExtensionOffset(name) == name.size()) {
    path += std::string(".") + ofn.lpstrDefExt;
    name = NameOf(path);
    kind = KindOf(path);
  }
  if (kind == PathKind::Directory) kind = PathKind::Missing;  // not a file to open
  if ((ofn.Flags & OFN_PATHMUSTEXIST) && KindOf(DirectoryOf(path)) != PathKind::Directory) {
    Ask(dialog, ProblemText(Problem::PathNotFound, ShownName(DirectoryOf(path))),
        MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if ((ofn.Flags & OFN_FILEMUSTEXIST) && kind == PathKind::Missing) {
    Ask(dialog, ProblemText(Problem::FileNotFound, ShownName(name)), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (st.save && (ofn.Flags & OFN_OVERWRITEPROMPT) && kind == PathKind::File &&
      Ask(dialog, ProblemText(Problem::Replace, ShownName(name)), MB_YESNO | MB_ICONEXCLAMATION) !=
          IDYES)
    return;
  Finish(dialog, st, path);
}

}  // namespace

void OnOk(HWND dialog, FileDialogState& st) {
  HWND folders = GetDlgItem(dialog, lst2);
  if (folders && GetFocus() == folders) {
    // Enter in the directory list opens the directory chosen there.
    SendMessage(dialog, WM_COMMAND, lst2, MAKELPARAM(folders, LBN_DBLCLK));
    return;
  }
  char buffer[4096] = "";
  GetDlgItemText(dialog, edt1, buffer, sizeof buffer);
  std::string typed = buffer;
  if (typed.empty()) {
    MessageBeep(0);
    return;
  }
  if (const ListedName* listed = ListedFile(st, typed)) {
    ChooseFile(dialog, st, JoinPath(st.dir, listed->disk));
    return;
  }
  if (!st.initialName.empty() && typed == ShownName(st.initialName)) {
    ChooseFile(dialog, st, JoinPath(st.dir, st.initialName));
    return;
  }
  std::string folder, pattern;
  if (SplitPattern(typed, &folder, &pattern)) {
    std::string before = st.pattern;
    st.pattern = pattern;
    std::string dir = folder.empty() ? st.dir : DiskPath(st, folder);
    if (EnterDirectory(dialog, st, dir, true))
      SetNameField(dialog, pattern);
    else
      st.pattern = before;
    return;
  }
  std::string path = DiskPath(st, typed);
  if (KindOf(path) == PathKind::Directory) {
    if (EnterDirectory(dialog, st, path, true)) SetNameField(dialog, st.pattern);
    return;
  }
  ChooseFile(dialog, st, path);
}

}  // namespace w16::commdlg
