// Single-line edits: typing, EN_CHANGE, the limit, selection by keys and mouse, the
// clipboard keys, sideways scrolling.
#include "platform/user/controls/control_support.h"
#include "tests/platform/user/controls/control_fixture.h"

namespace control_test {
namespace {

using namespace w16::testing;

// Drives a single-line edit with synthetic keys, mouse events and window messages, then compares
// its text, its selection and the notices its parent logged. The helper creates the edit and gives
// it the focus, because the keystrokes carry no target window. Input is queued, so the tests run
// the message loop with RunUntilIdle before they check the effect of keys or mouse, while the
// result of SendMessage can be checked at once. The log accumulates through a test, so the
// expected counts are running totals.
class ControlEdit : public ControlTest {
 protected:
  // The control ID 104 is the key under which the tests look up notices. Taking the focus here
  // already logs one EN_SETFOCUS, which the focus test counts.
  HWND MakeEdit(DWORD style = WS_BORDER | ES_AUTOHSCROLL, int width = 120) {
    HWND e = Make("edit", "", style, 104, 10, 10, width, 20);
    SetFocus(e);
    RunUntilIdle();
    return e;
  }
  static LRESULT Sel(HWND e) { return SendMessage(e, EM_GETSEL, 0, 0); }
  // Builds the value EM_GETSEL returns, with the start in the low word and the end in the high
  // word, so a single comparison checks both ends.
  static LRESULT SelOf(int start, int end) {
    return MAKELRESULT(static_cast<WORD>(start), static_cast<WORD>(end));
  }
};

TEST_F(ControlEdit, TypingReportsEveryChange) {
  HWND e = MakeEdit();
  TypeText("12.5");
  RunUntilIdle();
  EXPECT_EQ(Text(e), "12.5");
  // One notice per character typed: "1", "2", "." and "5" make four.
  EXPECT_EQ(Log().Count(104, EN_CHANGE), 4);
  EXPECT_EQ(Sel(e), SelOf(4, 4));
  // Backspace removes the "5", Home only moves the caret, and Delete removes the "1". "12.5" thus
  // becomes "2." with two more changes, six in total.
  PressKey(VK_BACK);
  PressKey(VK_HOME);
  PressKey(VK_DELETE);
  RunUntilIdle();
  EXPECT_EQ(Text(e), "2.");
  EXPECT_EQ(Log().Count(104, EN_CHANGE), 6);
  // Keys that change nothing report nothing.
  PressKey(VK_HOME);
  PressKey(VK_BACK);
  RunUntilIdle();
  EXPECT_EQ(Log().Count(104, EN_CHANGE), 6);
}

TEST_F(ControlEdit, SetTextReportsAChangeAndResetsTheSelection) {
  HWND e = MakeEdit();
  TypeText("abc");
  RunUntilIdle();
  // The count is taken after typing, so the next check isolates the single notice that
  // SetWindowText causes.
  int before = Log().Count(104, EN_CHANGE);
  SetWindowText(e, "65.0");
  RunUntilIdle();
  EXPECT_EQ(Log().Count(104, EN_CHANGE), before + 1);
  EXPECT_EQ(Text(e), "65.0");
  EXPECT_EQ(GetWindowTextLength(e), 4);
  EXPECT_EQ(Sel(e), SelOf(0, 0));
  // Typing had marked the text as modified; replacing it from the program clears that flag.
  EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
}

TEST_F(ControlEdit, TheLimitCutsTypingAndPasting) {
  HWND e = MakeEdit();
  SendMessage(e, EM_LIMITTEXT, 5, 0);
  TypeText("1234567");
  RunUntilIdle();
  EXPECT_EQ(Text(e), "12345");
  // Seven characters meet a limit of five: five are stored with an EN_CHANGE each, and the two
  // refused ones each send EN_MAXTEXT.
  EXPECT_EQ(Log().Count(104, EN_MAXTEXT), 2);
  EXPECT_EQ(Log().Count(104, EN_CHANGE), 5);
  // A paste takes as much as fits; WM_SETTEXT is not limited.
  detail::ClipboardSet("abc");
  // Selects from position 3 to the end, so the paste replaces "45". "123" remains, which leaves
  // room for two characters, and "abc" is cut to "ab".
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(3, 0xFFFF));
  PressKey('V', input::kControl);
  RunUntilIdle();
  EXPECT_EQ(Text(e), "123ab");
  SetWindowText(e, "a longer text");
  EXPECT_EQ(Text(e), "a longer text");
}

TEST_F(ControlEdit, DefaultLimitIs30000) {
  HWND e = MakeEdit();
  // Ten characters more than the default limit, so the paste must be cut rather than refused.
  std::string big(30010, 'x');
  detail::ClipboardSet(big);
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(GetWindowTextLength(e), 30000);
}

TEST_F(ControlEdit, ShiftWithArrowsSelectsAndTypingReplaces) {
  HWND e = MakeEdit();
  TypeText("hello world");
  PressKey(VK_HOME);
  for (int i = 0; i < 5; ++i) PressKey(VK_RIGHT, input::kShift);
  RunUntilIdle();
  EXPECT_EQ(Sel(e), SelOf(0, 5));
  TypeText("J");
  RunUntilIdle();
  EXPECT_EQ(Text(e), "J world");
  // After the "J" the caret stands at 1. Shift+End extends the selection to 7, the length of "J
  // world", and Shift+Left takes the moving end back to 6.
  PressKey(VK_END, input::kShift);
  PressKey(VK_LEFT, input::kShift);
  RunUntilIdle();
  EXPECT_EQ(Sel(e), SelOf(1, 6));
  PressKey(VK_LEFT);  // collapses to the start
  RunUntilIdle();
  EXPECT_EQ(Sel(e), SelOf(1, 1));
  // Selects backwards from 1 to 0, so Delete removes just the "J".
  PressKey(VK_HOME, input::kShift);
  PressKey(VK_DELETE);
  RunUntilIdle();
  EXPECT_EQ(Text(e), " world");
}

TEST_F(ControlEdit, SetSelTakesTheSixteenBitForm) {
  HWND e = MakeEdit();
  SetWindowText(e, "123456");
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));  // what Tab in a dialog sends
  EXPECT_EQ(Sel(e), SelOf(0, 6));
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(2, 4));
  EXPECT_EQ(Sel(e), SelOf(2, 4));
  // The ends may come in reverse: the second is where the caret goes, yet EM_GETSEL reports them
  // in ascending order. The next step relies on this caret, since dropping the selection leaves it
  // at 1.
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(5, 1));  // the caret at 1
  EXPECT_EQ(Sel(e), SelOf(1, 5));
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0));  // removes the selection
  EXPECT_EQ(Sel(e), SelOf(1, 1));
  // Positions past the end are clamped to the length, 6. The empty selection there makes the
  // following EM_REPLACESEL append.
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(40, 50));
  EXPECT_EQ(Sel(e), SelOf(6, 6));
  SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("78"));
  EXPECT_EQ(Text(e), "12345678");
}

TEST_F(ControlEdit, ClipboardKeys) {
  struct Case {
    UINT vk;
    unsigned mods;
    const char* text;  // after the key, with "bc" of "abcd" selected
    const char* clip;  // the clipboard afterwards ("" if untouched)
  } cases[] = {
      {'C', input::kControl, "abcd", "bc"}, {VK_INSERT, input::kControl, "abcd", "bc"},
      {'X', input::kControl, "ad", "bc"},   {VK_DELETE, input::kShift, "ad", "bc"},
      {'V', input::kControl, "aXYd", "XY"}, {VK_INSERT, input::kShift, "aXYd", "XY"},
  };
  HWND e = MakeEdit();
  for (const Case& c : cases) {
    // Text and clipboard are set afresh for each case, because a cut or copy in the previous case
    // left "bc" behind.
    detail::ClipboardSet("XY");
    SetWindowText(e, "abcd");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 3));
    PressKey(c.vk, c.mods);
    RunUntilIdle();
    std::string clip;
    detail::ClipboardGet(&clip);
    EXPECT_EQ(Text(e), c.text) << c.vk;
    EXPECT_EQ(clip, c.clip) << c.vk;
  }
}

TEST_F(ControlEdit, MouseDragSelects) {
  HWND e = MakeEdit();
  SetWindowText(e, "abcdefghij");
  RunUntilIdle();
  // Find where the characters are with the edit's own font.
  HDC dc = GetDC(0);
  // The widths of the first three and first seven characters give the x positions of the
  // boundaries after "c" and after "g", so the drag should select 3 to 7.
  int w3 = LOWORD(GetTextExtent(dc, "abc", 3)), w7 = LOWORD(GetTextExtent(dc, "abcdefg", 7));
  ReleaseDC(0, dc);
  POINT a = OnScreen(e, 1 + w3, 8), b = OnScreen(e, 1 + w7, 8);
  input::MouseMove(a.x, a.y);
  input::MouseButton(a.x, a.y, input::kLeft, true);
  input::MouseMove(b.x, b.y);
  input::MouseButton(b.x, b.y, input::kLeft, false);
  RunUntilIdle();
  EXPECT_EQ(Sel(e), SelOf(3, 7));
  EXPECT_EQ(GetCapture(), 0);
  // Shift with a click extends from the anchor.
  AdvanceClock(1000);
  POINT c = OnScreen(e, 1, 8);
  // Shift is held down around the click as a real key event. The anchor is still at 3 from the
  // drag, and a click at the left edge moves the other end to 0.
  input::Key(VK_SHIFT, true, input::kShift);
  input::MouseButton(c.x, c.y, input::kLeft, true);
  input::MouseButton(c.x, c.y, input::kLeft, false);
  input::Key(VK_SHIFT, false, 0);
  RunUntilIdle();
  EXPECT_EQ(Sel(e), SelOf(0, 3));
}

TEST_F(ControlEdit, WithoutAutoScrollTheTextMustFit) {
  // Without ES_AUTOHSCROLL the width limits the text. How many letters fit depends on the font, so
  // the test only asks for more than none and fewer than the 20 typed.
  HWND fixed = MakeEdit(WS_BORDER, 40);
  TypeText("mmmmmmmmmmmmmmmmmmmm");
  RunUntilIdle();
  int kept = GetWindowTextLength(fixed);
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 20);
  EXPECT_GT(Log().Count(104, EN_MAXTEXT), 0);

  HWND scrolling = Make("edit", "", WS_BORDER | ES_AUTOHSCROLL, 105, 10, 40, 40, 20);
  SetFocus(scrolling);
  // The same width with ES_AUTOHSCROLL takes all 20 characters, and the separate ID 105 keeps its
  // notices apart from those of the first edit.
  TypeText("mmmmmmmmmmmmmmmmmmmX");
  RunUntilIdle();
  EXPECT_EQ(GetWindowTextLength(scrolling), 20);
  EXPECT_EQ(Log().Count(105, EN_MAXTEXT), 0);
}

TEST_F(ControlEdit, ReadOnlyKeepsItsText) {
  HWND e = MakeEdit(WS_BORDER | ES_AUTOHSCROLL | ES_READONLY);
  SetWindowText(e, "fixed");
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  TypeText("x");
  PressKey(VK_DELETE);
  // On a read-only edit the cut key still copies the selection but removes nothing.
  PressKey('X', input::kControl);
  RunUntilIdle();
  EXPECT_EQ(Text(e), "fixed");
  std::string clip;
  detail::ClipboardGet(&clip);
  EXPECT_EQ(clip, "fixed");  // copying still works
}

TEST_F(ControlEdit, FocusNotificationsAndDialogCode) {
  HWND e = MakeEdit();
  HWND other = Make("button", "b", BS_PUSHBUTTON, 1, 10, 40, 40, 20);
  SetFocus(other);
  SetFocus(e);
  RunUntilIdle();
  EXPECT_EQ(Log().Count(104, EN_KILLFOCUS), 1);
  // Two, because MakeEdit had already set the focus once before it went to the button and came
  // back.
  EXPECT_EQ(Log().Count(104, EN_SETFOCUS), 2);
  EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(ControlEdit, UndoRestoresThePreviousText) {
  HWND e = MakeEdit();
  SetWindowText(e, "keep");
  SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  // Typing over the full selection deletes "keep" and inserts "z" as one undoable step, so a
  // single Ctrl+Z brings the old text back.
  TypeText("z");
  RunUntilIdle();
  EXPECT_EQ(Text(e), "z");
  PressKey('Z', input::kControl);
  RunUntilIdle();
  EXPECT_EQ(Text(e), "keep");
}

}  // namespace
}  // namespace control_test
