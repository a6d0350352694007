/*
 * The fixture behind the dialog tests: it registers two window classes and four dialog templates,
 * and keeps what the procedures see in two records that outlive a single test. SetUp clears the
 * layer and both records before registering, so a test starts from known state and then changes
 * fields of Rec() to steer how TestDialogProc answers. Messages reach the procedures either
 * through a modal dialog's own loop or through Pump, which offers each one to the dialog's
 * keyboard interface first. The tests then compare the recorded events, commands and counts with
 * what they expect.
 */
#include "tests/platform/user/dialogs/dialog_fixture.h"

#include <cstdio>

namespace dialog_test {

namespace {

// WS_VISIBLE is left out, so a modeless dialog made from a template with this style alone stays
// hidden until the test shows it.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The empty string marks a message that is not logged, and ProbeProc uses it as its filter.
std::string Name(UINT message) {
  switch (message) {
    case WM_CREATE:
      return "WM_CREATE";
    case WM_SETFONT:
      return "WM_SETFONT";
    case WM_SHOWWINDOW:
      return "WM_SHOWWINDOW";
    case WM_INITDIALOG:
      return "WM_INITDIALOG";
    default:
      return "";
  }
}

// A control that logs its creation, font and showing, and takes Tab stops like any.
LRESULT ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::string n = Name(message);
  // WM_INITDIALOG has a name but is kept out here, so a probe's entries in the log are only
  // creation, font and showing.
  if (!n.empty() && message != WM_INITDIALOG) {
    std::string e = "probe " + std::to_string(GetDlgCtrlID(hwnd)) + " " + n;
    if (message == WM_SHOWWINDOW) e += wParam ? " on" : " off";
    Rec().events.push_back(e);
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Clicks and keys are counted and end here. WM_CTLCOLOR is only noted and still goes on to
// DefWindowProc, which supplies the brush.
LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOR:
      // WM_CTLCOLOR packs two values into lParam: the control type in the high word and the window
      // in the low word.
      Main().ctlColorTypes.push_back(HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_LBUTTONDOWN:
      Main().clicks++;
      return 0;
    case WM_KEYDOWN:
      Main().keys++;
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterTestClasses() {
  WNDCLASS wc;
  wc.lpfnWndProc = ProbeProc;
  wc.lpszClassName = "Probe";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  ASSERT_NE(RegisterClass(&wc), 0);
  WNDCLASS mc;
  mc.lpfnWndProc = MainProc;
  mc.lpszClassName = "DialogTestMain";
  mc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  ASSERT_NE(RegisterClass(&mc), 0);
}

void RegisterTemplates() {
  // Tab order: the name field, (the disabled field,) the radio group, the check box, the
  // push buttons. Template order differs from the screen's for the radio buttons.
  RegisterDialogTemplate(DialogTemplate{
      "KEYS",
      "Keys",
      20,
      16,
      180,
      110,
      kDialogStyle,
      "MS Sans Serif",
      8,
      {
          {"static", kNameLabel, kChild | SS_LEFT, 4, 6, 40, 8, "&Name:"},
          {"edit", kNameEdit, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 4, 80, 12, ""},
          {"static", kOffLabel, kChild | SS_LEFT, 4, 22, 40, 8, "&Off:"},
          {"edit", kOffEdit, kChild | WS_BORDER | WS_TABSTOP | WS_DISABLED, 50, 20, 80, 12, ""},
          {"button", kRadio1, kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 4, 38, 60, 10,
           "&First"},
          {"button", kRadio3, kChild | BS_AUTORADIOBUTTON, 4, 62, 60, 10, "&Third"},
          {"button", kRadioHidden, WS_CHILD | BS_AUTORADIOBUTTON, 4, 74, 60, 10, "Hidden"},
          {"button", kRadio2, kChild | BS_AUTORADIOBUTTON, 4, 50, 60, 10, "&Second"},
          {"button", kCheck, kChild | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 80, 38, 60, 10,
           "&Check"},
          {"button", IDOK, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 20, 92, 40, 14, "OK"},
          {"button", kPush, kChild | WS_TABSTOP | BS_PUSHBUTTON, 70, 92, 40, 14, "&Push"},
          {"button", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 120, 92, 40, 14, "Cancel"},
      }});
  // The class is registered as "Probe" and spelled three ways here, so all three controls appear
  // only if class lookup ignores case. Control 2 lacks WS_VISIBLE, which makes it a tab stop that
  // is hidden.
  RegisterDialogTemplate(
      DialogTemplate{"Probes",
                     "Probes",
                     8,
                     8,
                     100,
                     60,
                     kDialogStyle,
                     "MS Sans Serif",
                     8,
                     {
                         {"probe", 1, kChild | WS_TABSTOP, 4, 4, 40, 12, "one"},
                         {"PROBE", 2, WS_CHILD | WS_TABSTOP, 4, 20, 40, 12, "two"},
                         {"Probe", 3, kChild | WS_TABSTOP, 50, 4, 44, 30, "three"},
                     }});
  // The first control is valid and the second names a class that RegisterTestClasses does not
  // register, so creation gets past one control before it meets the unknown class.
  RegisterDialogTemplate(DialogTemplate{
      "Broken",
      "Broken",
      8,
      8,
      100,
      60,
      kDialogStyle,
      "MS Sans Serif",
      8,
      {{"probe", 1, kChild, 4, 4, 40, 12, ""}, {"NoSuchClass", 2, kChild, 4, 20, 40, 12, ""}}});
  // The one template with WS_VISIBLE in its own style, so showing it is left to the dialog's
  // creation and not to the test.
  RegisterDialogTemplate(DialogTemplate{"Modeless",
                                        "Modeless",
                                        8,
                                        8,
                                        100,
                                        40,
                                        kDialogStyle | WS_VISIBLE,
                                        "MS Sans Serif",
                                        8,
                                        {{"probe", 1, kChild | WS_TABSTOP, 4, 4, 40, 12, "x"}}});
}

}  // namespace

// Built on the first call and then shared by the tests and both recording procedures. SetUp
// assigns a new value to the same object, so a reference taken earlier stays valid but sees the
// cleared fields.
Record& Rec() {
  static Record r;
  return r;
}

MainRecord& Main() {
  static MainRecord m;
  return m;
}

BOOL TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Record& r = Rec();
  switch (message) {
    case WM_SETFONT:
      r.events.push_back("dialog WM_SETFONT");
      return FALSE;
    case WM_INITDIALOG:
      r.events.push_back("dialog WM_INITDIALOG");
      r.initFocus = wParam;
      r.initParam = lParam;
      // The hook runs before initResult is read, so it can still change the answer. TRUE lets the
      // dialog manager set the focus to the control given in wParam, and FALSE says the procedure
      // has dealt with the focus itself.
      if (r.onInit) r.onInit(dialog);
      return r.initResult;
    case WM_CTLCOLOR:
      r.ctlColorTypes.push_back(HIWORD(static_cast<std::uintptr_t>(lParam)));
      // Only the dialog's own background is answered, and only when a test has set a brush. The
      // brush handle takes the place of TRUE as the return value, and other control types fall
      // through to the default colours.
      if (HIWORD(static_cast<std::uintptr_t>(lParam)) == CTLCOLOR_DLG && r.dialogBrush) {
        SetBkColor(wParam, RGB(192, 192, 192));
        return static_cast<BOOL>(r.dialogBrush);
      }
      return FALSE;
    case WM_COMMAND: {
      int id = wParam;
      WORD code = HIWORD(static_cast<std::uintptr_t>(lParam));
      // Edit codes start at 0x100 (EN_SETFOCUS), while a button's BN_CLICKED is 0. Without this
      // test, moving the focus through the name field would add entries to commands.
      if (code >= 0x100) return FALSE;  // edit notifications are not recorded
      // The two lists grow together, so commands[i] and codes[i] describe the same message.
      r.commands.push_back(id);
      r.codes.push_back(code);
      // The hook runs before the default endings below, so it can open a nested dialog while this
      // one is still up.
      if (r.onCommand) r.onCommand(dialog, id);
      if (id == IDOK && r.endOnOk) EndDialog(dialog, IDOK);
      if (id == IDCANCEL && r.endOnCancel) EndDialog(dialog, IDCANCEL);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Tests that loop over cases call this again to start each case afresh. Classes and templates are
// registered after the reset, and derived fixtures must call this before they create a dialog.
void DialogTest::SetUp() {
  w16::testing::ResetLayer();
  Rec() = Record{};
  Main() = MainRecord{};
  RegisterTestClasses();
  RegisterTemplates();
}

void DialogTest::TearDown() {
  w16::testing::ResetLayer();
}

HWND DialogTest::MakeMainWindow() {
  HWND w = CreateWindow("DialogTestMain", "Main", WS_OVERLAPPEDWINDOW, 40, 40, 400, 300, 0, 0, 0,
                        nullptr);
  ShowWindow(w, SW_SHOWNORMAL);
  UpdateWindow(w);
  w16::testing::RunUntilIdle();
  return w;
}

// Takes messages until the queue is empty. The guard stops the loop after 100000 messages, so a
// window that keeps posting to itself cannot hang the test.
void DialogTest::Pump(HWND dialog) {
  MSG msg;
  for (int guard = 0; guard < 100000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++guard) {
    // A message may have ended the dialog, hence the IsWindow test on every pass. What
    // IsDialogMessage has handled must not be dispatched again, or the key would act twice.
    if (IsWindow(dialog) && IsDialogMessage(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

int DialogTest::FocusId() {
  HWND f = GetFocus();
  return f ? GetDlgCtrlID(f) : 0;
}

}  // namespace dialog_test
