/*
 * Builds the surroundings a file dialog test runs in and drives the modal dialog from inside its
 * own message loop. SetUp resets the window layer, creates an owner window and points HOME and the
 * working directory at a fresh temporary tree; TearDown puts both back and deletes the tree. Run
 * installs a script, then blocks in GetOpenFileName or GetSaveFileName while the script hands the
 * active window to one step after another. The static helpers read and operate the dialog's
 * controls from within those steps. The hook is a plain function, so its state lives in a static
 * log rather than in the fixture.
 */
#include "tests/platform/commdlg/commdlg_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "controls/trstatic.h"
#include "resources/program_resources.h"

namespace commdlg_test {
namespace {

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

// The literal's own terminating NUL supplies the empty string that ends the list of pairs.
const char kBitmapFilter[] = "Bitmap Files( *.BMP )\0*.bmp\0DIB Files( *.DIB )\0*.dib\0";

HookLog& Hook() {
  static HookLog log;
  return log;
}

UINT TestHook(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  HookLog& h = Hook();
  h.messages.push_back(message);
  if (message == WM_INITDIALOG) h.initParam = lParam;
  // Here wParam is the device context; the text becomes dark red on grey, and the brush handle
  // itself is the hook's answer.
  if (message == WM_CTLCOLOR && h.brush) {
    SetTextColor(wParam, RGB(128, 0, 0));
    SetBkColor(wParam, RGB(192, 192, 192));
    return h.brush;
  }
  return 0;
}

void FileDialogTest::SetUp() {
  w16::testing::ResetLayer();
  // The log is static and outlives a test, so it must be cleared here.
  Hook() = HookLog{};
  ASSERT_NE(RegisterTrStaticClass(0), 0);
  RegisterProgramResources();
  WNDCLASS wc;
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = "FileDialogOwner";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  ASSERT_NE(RegisterClass(&wc), 0);
  owner_ = CreateWindow("FileDialogOwner", "Owner", WS_OVERLAPPEDWINDOW, 10, 10, 560, 420, 0, 0, 0,
                        nullptr);
  ShowWindow(owner_, SW_SHOWNORMAL);
  UpdateWindow(owner_);
  w16::testing::RunUntilIdle();

  char tmpl[] = "/tmp/commdlg_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  char real[PATH_MAX];
  // Should /tmp be a symbolic link, this gives root_ the resolved spelling that getcwd also
  // reports, so that paths compare equal as strings.
  ASSERT_NE(realpath(tmpl, real), nullptr);
  root_ = real;
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  savedCwd_ = cwd;
  if (const char* home = std::getenv("HOME")) savedHome_ = home;
  setenv("HOME", root_.c_str(), 1);
  ASSERT_EQ(chdir(root_.c_str()), 0);
  ProgramRecord();
}

void FileDialogTest::TearDown() {
  w16::testing::ResetLayer();
  // Leaves the tree before it is deleted below.
  if (chdir(savedCwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << savedCwd_;
  if (savedHome_.empty())
    unsetenv("HOME");
  else
    setenv("HOME", savedHome_.c_str(), 1);
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

std::string FileDialogTest::File(const std::string& relative) {
  std::string path = Path(relative);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << "x";
  return path;
}

std::string FileDialogTest::Folder(const std::string& relative) {
  std::string path = Path(relative);
  std::filesystem::create_directories(path);
  return path;
}

// Rebuilds the record but leaves the contents of file_ and title_ alone. It needs owner_, so SetUp
// calls it after creating the window.
void FileDialogTest::ProgramRecord(DWORD flags) {
  ofn_ = OPENFILENAME{};
  ofn_.lStructSize = sizeof(OPENFILENAME);
  ofn_.hwndOwner = owner_;
  ofn_.lpstrFilter = kBitmapFilter;
  ofn_.lpstrFile = file_;
  ofn_.nMaxFile = sizeof file_;
  ofn_.lpstrFileTitle = title_;
  ofn_.nMaxFileTitle = sizeof title_;
  ofn_.Flags = flags;
  ofn_.lpstrDefExt = "bmp";
  ofn_.lpfnHook = TestHook;
  ofn_.lpTemplateName = kProgramTemplate;
}

BOOL FileDialogTest::Run(std::vector<Step> steps, bool save) {
  std::size_t next = 0;
  w16::testing::SetScript([&]() -> bool {
    HWND active = GetActiveWindow();
    if (!dialog_) {
      dialog_ = active;
      ownerDisabled_ = !IsWindowEnabled(owner_);
    }
    // After three steps, calls four to seven land here and return true, and the eighth returns
    // false, which bounds the attempts to cancel.
    if (next >= steps.size()) {
      ADD_FAILURE() << "the dialog is still open after the last step";
      // Cancel it so the test ends.
      if (active != dialog_) w16::testing::PressKey(VK_ESCAPE);
      w16::testing::PressKey(VK_ESCAPE);
      return next++ < steps.size() + 4;
    }
    // The index moves on before the step runs, so a script call made during the step gets the
    // following one.
    steps[next++](active);
    return true;
  });
  return save ? GetSaveFileName(&ofn_) : GetOpenFileName(&ofn_);
}

std::vector<std::string> FileDialogTest::Items(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  char cls[16] = "";
  GetClassName(c, cls, sizeof cls);
  bool combo = std::string(cls) == "combobox" || std::string(cls) == "ComboBox";
  std::vector<std::string> out;
  auto n = SendMessage(c, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char text[512] = "";
    SendMessage(c, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

std::string FileDialogTest::Text(HWND dialog, int id) {
  char text[512] = "";
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

void FileDialogTest::ClickItem(HWND dialog, int id, int index, bool twice) {
  HWND list = GetDlgItem(dialog, id);
  // Scrolls the item into view first, so that its rectangle lies where a click can reach it.
  SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
  RECT r;
  ASSERT_EQ(
      SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)),
      LB_OKAY);
  POINT p = w16::testing::ClientPointOnScreen(list, r.left + 30, (r.top + r.bottom) / 2);
  if (twice)
    w16::testing::DoubleClick(p);
  else
    w16::testing::Click(p);
}

void FileDialogTest::TypeName(HWND dialog, const std::string& text) {
  SetFocus(GetDlgItem(dialog, edt1));
  // Selects the whole text, so the typing replaces it.
  SendDlgItemMessage(dialog, edt1, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  w16::testing::TypeText(text);
  w16::testing::PressKey(VK_RETURN);
}

int FileDialogTest::FocusId() {
  HWND f = GetFocus();
  return f ? GetDlgCtrlID(f) : 0;
}

}  // namespace commdlg_test
