// What one running file dialog keeps, from its creation to the end of the call that made
// it. Internal to the common dialogs.
#pragma once

#include <string>
#include <vector>

#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/dir_listing.h"
#include "platform/commdlg/filters.h"
#include "platform/commdlg/places.h"
#include "platform/user/controls/controls.h"

namespace w16::commdlg {

// A row of the directory list: the folders from the root down to the current one (open
// folders, indented by depth), then the current one's subdirectories (closed).
struct FolderRow {
  std::string path;   // absolute, on-disk bytes
  std::string shown;  // the row's text
  int depth = 0;
  bool open = false;
};

struct FileDialogState {
  OPENFILENAME* ofn = nullptr;
  bool save = false;
  std::vector<FilterPair> filters;
  int filter = -1;              // the chosen pair, -1 for none
  std::string pattern = "*";    // the patterns in force, as typed (Latin-1)
  std::string dir;              // the current directory, absolute, on-disk bytes
  Listing listing;              // its matching files and its subdirectories
  std::vector<FolderRow> rows;  // the directory list
  std::vector<Place> places;    // the drive box
  bool hookReady = false;       // WM_INITDIALOG has gone to the hook
  // The record's initial name on disk. The name field first shows it through ShownName,
  // which can have '?' for letters the layer cannot show: taken as shown, it stands for
  // this name.
  std::string initialName;
  // The outcome: a chosen path, or the error that ended the dialog.
  bool chosen = false;
  DWORD error = 0;
};

// ---- The parts of the dialog procedure ---------------------------------------------------
// Lists `dir` with the patterns in force and shows it; false (after a message box when
// `report`) when it cannot be read, leaving the dialog as it was.
bool EnterDirectory(HWND dialog, FileDialogState& st, const std::string& dir, bool report);
// Takes `pattern` (typed or from the type box) and lists the current directory again.
void ApplyPattern(HWND dialog, FileDialogState& st, const std::string& pattern);
// Fills the type and drive boxes and shows the starting directory.
void InitialiseDialog(HWND dialog, FileDialogState& st);
// OK: the name field (or the directory list with the focus) decides what happens.
void OnOk(HWND dialog, FileDialogState& st);
// The owner-drawn lists and the drive box.
void MeasureItem(HWND dialog, MEASUREITEMSTRUCT& item);
void DrawItem(HWND dialog, const FileDialogState& st, const DRAWITEMSTRUCT& item);
// Puts `text` into the name field, selected, so that typing replaces it.
void SetNameField(HWND dialog, const std::string& text);
// A message box owned by the dialog, captioned as the dialog is.
int Ask(HWND dialog, const std::string& text, UINT type);

// The dialog procedure of every file dialog; `state` reaches it with the first message
// the new dialog receives (see file_dialog.cpp).
BOOL FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void BindNextDialog(FileDialogState* state);
// Forgets the dialog's record (the dialog is gone).
void ForgetDialog(HWND dialog);

}  // namespace w16::commdlg
