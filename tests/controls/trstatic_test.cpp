// TrStatic: text in relief for every style, the sunken frame, text changes and length,
// fonts, the mouse and the right-button command, and mnemonics in a dialog.
#include "controls/trstatic.h"

#include <string>

#include "platform/user/input.h"
#include "tests/controls/controls_fixture.h"

namespace progctl_test {
namespace {

namespace wt = w16::testing;

constexpr int kW = 110;
constexpr int kH = 30;

class TrStaticTest : public ControlsTest {
 protected:
  // Serves unframed controls of kW by kH only. Wrapping and alignment depend on the rectangle, so
  // a framed label, whose client area is smaller, needs a mask of its own size.
  static Mask TextMask(const char* text, UINT format, HFONT font = 0) {
    return DrawnMask(kW, kH, [&](HDC dc) {
      if (font) SelectObject(dc, font);
      RECT r{0, 0, kW, kH};
      DrawText(dc, text, lstrlen(text), &r, format | DT_WORDBREAK);
    });
  }
  // Client pixels that differ from what the text mask says (engraved: black on a white
  // copy at (+1, +1); raised: white with a black copy at (+1, +1)), on light grey.
  static int WrongPixels(HWND control, const Mask& m, bool raised) {
    // The size comes from the control, so the mask must have been drawn for the same client area;
    // outside its bounds At answers false, which lets x - 1 and y - 1 run to -1 at the edges.
    RECT c;
    GetClientRect(control, &c);
    int wrong = 0;
    for (int y = 0; y < c.bottom; ++y)
      for (int x = 0; x < c.right; ++x) {
        COLORREF want = kLightGrey;
        // The black copy lies on top in both reliefs, so it is tested first. With ink at (5, 5)
        // alone, engraved text gives black at (5, 5) and white at (6, 6); raised text gives white
        // at (5, 5) and black at (6, 6). Where ink covers both points, the engraved (6, 6) is
        // black.
        if (raised)
          want = m.At(x - 1, y - 1) ? kBlack : m.At(x, y) ? kWhite : kLightGrey;
        else
          want = m.At(x, y) ? kBlack : m.At(x - 1, y - 1) ? kWhite : kLightGrey;
        if (wt::ClientPixel(control, x, y) != want) ++wrong;
      }
    return wrong;
  }
};

// One label to try: the style it is created with, and the DrawText alignment and relief that style
// must lead to. In the table the low digit 0, 1 or 2 goes with left, centred or right, and the
// raised rows are those with 0x100 set.
struct StyleCase {
  DWORD style;
  const char* text;
  UINT format;
  bool raised;
};

TEST_F(TrStaticTest, TextIsDrawnInReliefForEveryStyle) {
  // The text colours are fixed: the user's colours for text and highlights do not apply.
  const SysColorOverride windowText(COLOR_WINDOWTEXT, RGB(10, 20, 30));
  const SysColorOverride buttonText(COLOR_BTNTEXT, RGB(40, 50, 60));
  const SysColorOverride highlight(COLOR_BTNHIGHLIGHT, RGB(230, 240, 250));
  const StyleCase cases[] = {
      {0x50020000, "Rows:", DT_LEFT, false},
      {0x50020001, "centred line", DT_CENTER, false},
      {0x50020002, "Use avg. value:", DT_RIGHT, false},
      {0x50020080, "File &Name:", DT_LEFT, false},  // 0x80 does not stop the underline
      {0x50820001, "A hint", DT_CENTER, false},
      {0x50820101, "Scene", DT_CENTER, true},
      {0x50800301, "Sterex", DT_CENTER, true},
      {0x50020000, "two words wrapped at the edge", DT_LEFT, false},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Child adds WS_CHILD again. Each round destroys its label at the end, since the next one
    // takes the same id and place.
    HWND label = Child("TrStatic", 10, c.style & ~WS_CHILD, 20, 20, kW, kH, c.text);
    wt::RunUntilIdle();
    RECT client;
    GetClientRect(label, &client);
    const bool framed = (c.style & WS_BORDER) != 0;
    // The size given at creation is the outer one; a border takes one pixel on each side, so 110
    // by 30 leaves a client area of 108 by 28.
    ASSERT_EQ(client.right, framed ? kW - 2 : kW);
    // The mask is drawn in the label's real client size, because two pixels less width move
    // centred text and can change where a line wraps.
    const Mask m = DrawnMask(client.right, client.bottom, [&](HDC dc) {
      DrawText(dc, c.text, lstrlen(c.text), &client, c.format | DT_WORDBREAK);
    });
    // An empty mask would match a control that drew no text at all, so the reference is checked
    // first.
    ASSERT_GT(m.Count(), 10);
    EXPECT_EQ(WrongPixels(label, m, c.raised), 0);
    // Fixed colours: a disabled label looks the same, and nobody is asked for colours.
    EnableWindow(label, FALSE);
    // Asks for a full repaint in the disabled state; without it the pixels compared below could
    // still be those painted while enabled.
    InvalidateRect(label, nullptr, TRUE);
    wt::RunUntilIdle();
    EXPECT_EQ(WrongPixels(label, m, c.raised), 0) << "disabled";
    // The parent notes every WM_CTLCOLOR it gets, even one it leaves alone, so an empty list means
    // the label did not ask.
    EXPECT_TRUE(Parent().ctlColorTypes.empty());
    DestroyWindow(label);
    wt::RunUntilIdle();
  }
}

TEST_F(TrStaticTest, BorderIsASunkenFrameWithTwoCornersLeft) {
  // The shadow follows the user's colour settings.
  const COLORREF shadow = RGB(100, 40, 140);
  const SysColorOverride shadowColour(COLOR_BTNSHADOW, shadow);
  // The outer size 52 by 32 leaves a client area of 50 by 30. In window coordinates the frame is
  // therefore column 0 and row 0 in shadow, and column 51 and row 31 in white.
  HWND frame = Child("TrStatic", 10, 0x10820000, 30, 40, 52, 32);
  wt::RunUntilIdle();
  RECT c;
  GetClientRect(frame, &c);
  ASSERT_EQ(c.right, 50);
  ASSERT_EQ(c.bottom, 30);
  const int cw = c.right, ch = c.bottom;
  int wrong = 0;
  // Counts every wrong pixel but reports just the first five, so a frame that is wholly wrong does
  // not flood the output.
  auto expect = [&](int x, int y, COLORREF want) {
    if (wt::WindowPixel(frame, x, y) != want && wrong++ < 5)
      ADD_FAILURE() << "window pixel (" << x << ", " << y << ") is 0x" << std::hex
                    << wt::WindowPixel(frame, x, y) << ", not 0x" << want;
  };
  // The shadow lines stop one pixel short, at (0, 30) and (50, 0), and the white ones start at 1.
  // That leaves (51, 0) and (0, 31) to neither, and the parent's green must show there.
  for (int y = 0; y <= ch; ++y) expect(0, y, shadow);
  for (int x = 0; x <= cw; ++x) expect(x, 0, shadow);
  for (int y = 1; y <= ch + 1; ++y) expect(cw + 1, y, kWhite);
  for (int x = 1; x <= cw + 1; ++x) expect(x, ch + 1, kWhite);
  expect(cw + 1, 0, kParentGreen);  // top right, not painted
  expect(0, ch + 1, kParentGreen);  // bottom left, not painted
  // The client area begins at (1, 1) of the window, and with no text it must be plain grey.
  for (int y = 1; y <= ch; ++y)
    for (int x = 1; x <= cw; ++x) expect(x, y, kLightGrey);
  EXPECT_EQ(wrong, 0);
}

TEST_F(TrStaticTest, WithoutBorderNothingIsDrawnOutsideTheControl) {
  HWND label = Child("TrStatic", 10, 0x10020000, 30, 40, 50, 20);
  wt::RunUntilIdle();
  // The control is light grey to its edges, the parent green right round it.
  for (int x = -1; x <= 50; ++x) {
    // The control covers columns 30 to 79 and rows 40 to 59 of the parent, so rows 39 and 60 are
    // the first ones outside. Running x from -1 to 50 takes in the four diagonal corners too.
    EXPECT_EQ(wt::ClientPixel(parent, 30 + x, 39), kParentGreen) << x;
    EXPECT_EQ(wt::ClientPixel(parent, 30 + x, 60), kParentGreen) << x;
  }
  for (int y = 0; y < 20; ++y) {
    EXPECT_EQ(wt::ClientPixel(parent, 29, 40 + y), kParentGreen) << y;
    EXPECT_EQ(wt::ClientPixel(parent, 80, 40 + y), kParentGreen) << y;
    EXPECT_EQ(wt::ClientPixel(label, 0, y), kLightGrey) << y;
    EXPECT_EQ(wt::ClientPixel(label, 49, y), kLightGrey) << y;
  }
}

TEST_F(TrStaticTest, NewTextRepaintsTheControl) {
  HWND label = Child("TrStatic", 10, 0x10020000, 20, 20, kW, kH, "Rows:");
  wt::RunUntilIdle();
  SetWindowText(label, "Cols: 1024");
  RECT update;
  // Must be asked before messages are pumped, because painting empties the update region. The test
  // invalidates nothing itself, so the region comes from the text change.
  ASSERT_TRUE(GetUpdateRect(label, &update, FALSE));
  wt::RunUntilIdle();
  EXPECT_EQ(WrongPixels(label, TextMask("Cols: 1024", DT_LEFT), false), 0);
}

TEST_F(TrStaticTest, TextIsCutTo254Characters) {
  // Words of three letters: the 255th character is a letter, so the cut shows.
  std::string text;
  while (text.size() < 300) text += "mmm ";
  // The text is 75 words of four characters, 300 in all. Character 254 is the second m of a word
  // and 255 the third, so a cut one place late adds a visible letter.
  HWND label = Child("TrStatic", 10, 0x10020000, 0, 0, 400, 300, text.c_str());
  wt::RunUntilIdle();
  auto mask = [&](std::size_t length) {
    return DrawnMask(400, 300, [&](HDC dc) {
      RECT r{0, 0, 400, 300};
      DrawText(dc, text.c_str(), static_cast<int>(length), &r, DT_LEFT | DT_WORDBREAK);
    });
  };
  const Mask cut = mask(254);
  // If both lengths gave the same ink, the comparison below could not tell a right cut from a
  // wrong one.
  ASSERT_NE(cut.Count(), mask(255).Count());
  EXPECT_EQ(WrongPixels(label, cut, false), 0);
}

TEST_F(TrStaticTest, FontIsStoredWithoutRepaint) {
  HWND label = Child("TrStatic", 10, 0x10020000, 20, 20, kW, kH, "Rows:");
  wt::RunUntilIdle();
  HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  // WM_SETFONT answers the font held before, 0 at first. The TRUE asks for a redraw, but this
  // control is expected to leave its update region empty, unlike the Meter.
  EXPECT_EQ(SendMessage(label, WM_SETFONT, font, TRUE), 0);
  RECT update;
  EXPECT_FALSE(GetUpdateRect(label, &update, FALSE));
  EXPECT_EQ(SendMessage(label, WM_GETFONT, 0, 0), font);
  // The next paint draws in that font.
  InvalidateRect(label, nullptr, TRUE);
  wt::RunUntilIdle();
  const Mask inFont = TextMask("Rows:", DT_LEFT, font);
  ASSERT_NE(inFont.ink, TextMask("Rows:", DT_LEFT).ink) << "the two fonts must differ";
  EXPECT_EQ(WrongPixels(label, inFont, false), 0);
  // Setting 0 gives back the font stored above, which shows that the first call replaced the old
  // value.
  EXPECT_EQ(SendMessage(label, WM_SETFONT, 0, TRUE), font);
}

TEST_F(TrStaticTest, MousePassesThroughUnlessHitTested) {
  HWND label = Child("TrStatic", 20, 0x10020000, 20, 20, kW, kH, "Rows:");
  // The two controls differ in style: this one is expected to keep the mouse for itself, while the
  // plain label lets it through.
  HWND product = Child("TrStatic", 333, 0x10800301, 20, 100, kW, kH, "Sterex");
  wt::RunUntilIdle();
  wt::ClickClient(label, 5, 5);
  wt::RightClick(wt::ClientPointOnScreen(label, 5, 5));
  wt::RunUntilIdle();
  ASSERT_EQ(Parent().leftClicks.size(), 1u);
  // The label starts at x = 20 in the parent, so a click at its own x = 5 arrives there as 25.
  EXPECT_EQ(Parent().leftClicks[0].x, 25);
  EXPECT_EQ(Parent().rightClicks.size(), 1u);
  EXPECT_TRUE(Parent().commands.empty());

  wt::ClickClient(product, 5, 5);
  wt::RightClick(wt::ClientPointOnScreen(product, 5, 5));
  wt::RunUntilIdle();
  // The counts still hold the one click of each kind that went through the label, so staying at 1
  // means the parent got no further mouse message.
  EXPECT_EQ(Parent().leftClicks.size(), 1u) << "the product line takes the mouse";
  EXPECT_EQ(Parent().rightClicks.size(), 1u);
  ASSERT_EQ(Parent().commands.size(), 1u);
  // The left click sends no command; the right click sends one, with the control's id in wParam
  // and its window and BN_CLICKED packed into lParam.
  EXPECT_EQ(Parent().commands[0].first, 333);
  EXPECT_EQ(Parent().commands[0].second, MAKELPARAM(product, BN_CLICKED));
}

TEST_F(TrStaticTest, ClassAnswersAsTheSystemStaticControl) {
  HWND label = Child("trSTATIC", 20, 0x10020000, 20, 20, kW, kH, "Rows:");
  ASSERT_NE(label, 0) << "found without regard to case";
  WNDCLASS system;
  ASSERT_TRUE(GetClassInfo(0, "static", &system));
  EXPECT_EQ(SystemStaticProc, system.lpfnWndProc);
  // Both calls go to the same window, one through the control's own procedure and one straight to
  // the system's, so equal answers mean the message is treated alike.
  EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0),
            CallWindowProc(system.lpfnWndProc, label, WM_GETDLGCODE, 0, 0));
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(5, "TrStatic", &wc)) << "global";
  EXPECT_EQ(wc.style, CS_GLOBALCLASS | CS_PARENTDC);
  EXPECT_EQ(wc.hbrBackground, GetStockObject(LTGRAY_BRUSH));
}

// A dialog whose labels are TrStatic controls: Alt with a label's letter moves the focus
// to the field after it.
TEST_F(TrStaticTest, LabelMnemonicMovesTheFocusToTheNextField) {
  DialogTemplate t;
  t.name = "PROGLABELS";
  t.caption = "Labels";
  t.cx = 160;
  t.cy = 60;
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME;
  // The order matters: a label's mnemonic moves the focus to the next control that can take it, so
  // each label stands directly before its field. The mixed case of the class names also exercises
  // the lookup.
  t.controls = {
      {"trstatic", -1, 0x50020000, 4, 4, 40, 10, "&First:"},
      {"edit", 101, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 50, 4, 60, 12, ""},
      {"TRSTATIC", -1, 0x50020080, 4, 24, 40, 10, "&Second:"},
      {"edit", 102, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 50, 24, 60, 12, ""},
  };
  RegisterDialogTemplate(t);
  // The procedure returns TRUE for WM_INITDIALOG, which leaves the first focus to the dialog
  // manager; it picks field 101, as the label before it is no tab stop.
  HWND dialog =
      CreateDialog(kInstance, "ProgLabels", parent,
                   [](HWND, UINT m, WPARAM, LPARAM) -> BOOL { return m == WM_INITDIALOG; });
  ASSERT_NE(dialog, 0);
  // IsDialogMessage has to see each message first, since it is what turns Alt with a letter into a
  // focus move. A message it has handled must not be dispatched again.
  auto pump = [&] {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  };
  pump();
  ASSERT_EQ(GetFocus(), GetDlgItem(dialog, 101));
  wt::PressKey('S', input::kAlt);
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));
  // From field 102 the matching label lies earlier in the order, so the search has to wrap round
  // to find it.
  wt::PressKey('F', input::kAlt);
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace progctl_test
