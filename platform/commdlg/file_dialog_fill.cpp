// Filling the dialog: the type and drive boxes, the file and directory lists and the
// label of the current directory.
#include <cstring>

#include "platform/commdlg/file_dialog_state.h"
#include "platform/commdlg/messages.h"
#include "platform/commdlg/name_text.h"
#include "platform/commdlg/path_label.h"
#include "platform/commdlg/paths.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls/list_dir.h"
#include "platform/user/dialogs/dialogs.h"

namespace w16::commdlg {
namespace {

// Refills a list without a repaint per item.
class QuietFill {
 public:
  // Redraw goes off before the reset, so emptying the list is not painted either; the destructor
  // turns it on again on every way out of the filling function.
  explicit QuietFill(HWND list) : m_list(list) {
    SendMessage(m_list, WM_SETREDRAW, FALSE, 0);
    SendMessage(m_list, LB_RESETCONTENT, 0, 0);
  }
  ~QuietFill() { SendMessage(m_list, WM_SETREDRAW, TRUE, 0); }
  // A copy's destructor would turn redraw on while the first object is still filling the list.
  QuietFill(const QuietFill&) = delete;
  QuietFill& operator=(const QuietFill&) = delete;

 private:
  HWND m_list;
};

// Each item carries its index into st.listing.files, which DrawItem uses to find the name to draw.
// The list must therefore be refilled whenever the listing is replaced.
void FillFiles(HWND dialog, const FileDialogState& st) {
  HWND list = GetDlgItem(dialog, lst1);
  // A caller's own template may lack this control; its part of the display is then skipped.
  if (!list) return;
  QuietFill quiet(list);
  const auto& files = st.listing.files;
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(files[i].shown.c_str()));
    if (at < 0) break;  // the list is full
    // The data goes to the position the list reported, which need not equal i.
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
  }
}

// For "/usr/share" with a subdirectory "doc": "/" at depth 0, "/usr" at 1 and "/usr/share" at 2,
// all open, then "/usr/share/doc" at 3, closed. OnFolderList enters the path kept in the row.
std::vector<FolderRow> RowsFor(const std::string& dir, const Listing& listing) {
  std::vector<FolderRow> rows{{"/", "/", 0, true}};
  std::string path = "/";
  int depth = 0;
  for (const std::string& part : PathParts(dir)) {
    path = JoinPath(path, part);
    rows.push_back({path, ShownName(part), ++depth, true});
  }
  for (const ListedName& sub : listing.dirs)
    rows.push_back({JoinPath(dir, sub.disk), sub.shown, depth + 1, false});
  return rows;
}

void FillFolders(HWND dialog, const FileDialogState& st) {
  HWND list = GetDlgItem(dialog, lst2);
  if (!list) return;
  int current = 0;
  {
    // The inner block ends the quiet fill, so redraw is on again before the selection is set.
    QuietFill quiet(list);
    // Inserted in order: the tree is not sorted as a whole.
    for (std::size_t i = 0; i < st.rows.size(); ++i) {
      auto at = SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(st.rows[i].shown.c_str()));
      if (at < 0) break;
      SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
      // Open rows come before closed ones, so the last open row added is the current directory; it
      // ends up selected.
      if (st.rows[i].open) current = static_cast<int>(at);
    }
  }
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
}

void ShowDirectoryLabel(HWND dialog, const FileDialogState& st) {
  HWND label = GetDlgItem(dialog, stc1);
  if (!label) return;
  RECT rc;
  GetClientRect(label, &rc);
  HDC dc = GetDC(label);
  // Measured in the dialog's font, as the widths decide how far the path is shortened.
  HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)));
  auto measure = [dc](const std::string& s) {
    SIZE size;
    GetTextExtentPoint(dc, s.c_str(), static_cast<int>(s.size()), &size);
    return size.cx;
  };
  std::string text = ShortenPath(ShownName(st.dir), rc.right - rc.left, measure);
  // The measuring function draws on dc, so the text is worked out before the font is put back and
  // dc released.
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  SetWindowText(label, text.c_str());
}

// Matches by the item data set in FillPlaces, not by position in the box. When no item matches,
// the selection stays as it was.
void SelectPlace(HWND dialog, const FileDialogState& st) {
  HWND box = GetDlgItem(dialog, cmb2);
  if (!box) return;
  auto place = static_cast<LPARAM>(PlaceOf(st.places, st.dir));
  auto n = SendMessage(box, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i)
    if (SendMessage(box, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == place)
      SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

// OnTypeBox takes the selected position as an index into st.filters, so the items have to stay in
// the order of the pairs.
void FillTypes(HWND dialog, FileDialogState& st) {
  HWND box = GetDlgItem(dialog, cmb1);
  for (const FilterPair& pair : st.filters)
    SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pair.description.c_str()));
  if (st.filter >= 0) SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(st.filter), 0);
}

// Has to run before the first EnterDirectory, whose SelectPlace looks the directory up in
// st.places.
void FillPlaces(HWND dialog, FileDialogState& st) {
  st.places = ListPlaces();
  HWND box = GetDlgItem(dialog, cmb2);
  if (!box) return;
  for (std::size_t i = 0; i < st.places.size(); ++i) {
    std::string shown = ShownName(st.places[i].path);
    auto at = SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    if (at >= 0) SendMessage(box, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
  }
}

// The initial name: the record's file name (its last part), else the pattern.
std::string InitialFile(const OPENFILENAME& ofn) {
  // The whole text, folders included; InitialiseDialog takes the last part. The length is bounded
  // by nMaxFile, so a buffer without a closing zero is not read past its end.
  return std::string(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
}

// Where the dialog starts: the record's initial directory, else the directory of a path
// in the file name, else the current one; the first that can be read, "/" at worst.
std::vector<std::string> StartCandidates(const OPENFILENAME& ofn, const std::string& file) {
  // With "/tmp" current, no initial directory and the file "docs/a.txt", the candidates are
  // "/tmp/docs", "/tmp", the home directory and "/". Nothing is tested here: InitialiseDialog
  // tries them in turn.
  std::string cwd = CurrentDirectory();
  std::vector<std::string> out;
  if (ofn.lpstrInitialDir && ofn.lpstrInitialDir[0])
    out.push_back(ResolvePath(cwd, ofn.lpstrInitialDir));
  if (file.find('/') != std::string::npos) out.push_back(DirectoryOf(ResolvePath(cwd, file)));
  out.push_back(cwd);
  out.push_back(HomeDirectory());
  out.push_back("/");
  return out;
}

}  // namespace

// Reads into a local listing first, so a failure leaves both the state and the controls untouched.
bool EnterDirectory(HWND dialog, FileDialogState& st, const std::string& dir, bool report) {
  Listing listing;
  // The pattern is kept in Latin-1 as typed, while the names it is matched against are bytes on
  // disk.
  std::vector<std::string> patterns = w16::detail::SplitPatterns(Utf8FromLatin1(st.pattern));
  if (int error = ReadListing(dir, patterns, &listing)) {
    if (report)
      Ask(dialog, ProblemText(Problem::CannotReadFolder, ShownName(dir), error),
          MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  st.dir = dir;
  st.listing = std::move(listing);
  // The rows are built from the new directory and listing, and the fills below store indices into
  // both, so the state is complete before any control is filled.
  st.rows = RowsFor(st.dir, st.listing);
  FillFiles(dialog, st);
  FillFolders(dialog, st);
  ShowDirectoryLabel(dialog, st);
  SelectPlace(dialog, st);
  return true;
}

// The pattern is set first because EnterDirectory reads it from the state; on failure the old one
// returns, to agree with the files still listed.
void ApplyPattern(HWND dialog, FileDialogState& st, const std::string& pattern) {
  std::string before = st.pattern;
  st.pattern = pattern;
  if (!EnterDirectory(dialog, st, st.dir, true)) st.pattern = before;
}

void InitialiseDialog(HWND dialog, FileDialogState& st) {
  OPENFILENAME& ofn = *st.ofn;
  if (ofn.lpstrTitle) SetWindowText(dialog, ofn.lpstrTitle);
  if (HWND box = GetDlgItem(dialog, chx1)) {
    if (ofn.Flags & OFN_HIDEREADONLY) ShowWindow(box, SW_HIDE);
    // Set even when the box is hidden; Finish then leaves the record's read-only flag alone.
    CheckDlgButton(dialog, chx1, (ofn.Flags & OFN_READONLY) ? 1 : 0);
  }
  if (HWND help = GetDlgItem(dialog, pshHelp); help && !(ofn.Flags & OFN_SHOWHELP))
    ShowWindow(help, SW_HIDE);

  st.filters = ParseFilters(ofn.lpstrFilter);
  if (!st.filters.empty()) {
    // nFilterIndex counts from 1. With three pairs, 2 picks the second, while 0 and 7 both fall to
    // the first. Without pairs, st.filter stays -1 and the pattern "*".
    std::size_t index = ofn.nFilterIndex == 0 ? 0 : ofn.nFilterIndex - 1;
    st.filter = static_cast<int>(index < st.filters.size() ? index : 0);
    st.pattern = st.filters[static_cast<std::size_t>(st.filter)].pattern;
  }
  FillTypes(dialog, st);
  FillPlaces(dialog, st);

  std::string file = InitialFile(ofn);
  std::string name = NameOf(file);
  if (HasWildcard(name)) st.pattern = name;
  // Unreadable candidates are passed over without a message box.
  for (const std::string& dir : StartCandidates(ofn, file))
    if (EnterDirectory(dialog, st, dir, false)) break;
  // Stays empty for a pattern, so OnOk filters by it instead of choosing a file of that name.
  if (!name.empty() && !HasWildcard(name)) st.initialName = name;
  SetDlgItemText(dialog, edt1, name.empty() ? st.pattern.c_str() : ShownName(name).c_str());
}

}  // namespace w16::commdlg
