// Message boxes: results from the keyboard and mouse, answered through the script; modality
// with and without an owner; colours from the owner; sizing; the standard icons.
#include "tests/platform/user/dialogs/dialog_fixture.h"

namespace dialog_test {
namespace {

using w16::testing::ClickControl;
using w16::testing::ClientPixel;
using w16::testing::PressKey;
using w16::testing::SaveWindowShot;
using w16::testing::SetScript;
using w16::testing::TypeText;

using DialogMessageBox = DialogTest;

// One user action on the box that is up.
enum class Act { Enter, Escape, Close, AltY, LetterN, ClickNo, ClickCancel };

// Acts on whichever window is active, so it must be called from a script while the box is up. The
// close command is posted, not sent, which leaves it to the box's own loop to handle.
void Do(Act a) {
  HWND box = GetActiveWindow();
  switch (a) {
    case Act::Enter:
      PressKey(VK_RETURN);
      break;
    case Act::Escape:
      PressKey(VK_ESCAPE);
      break;
    case Act::Close:
      PostMessage(box, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case Act::AltY:
      PressKey('Y', input::kAlt);
      break;
    case Act::LetterN:
      TypeText("n");
      break;
    case Act::ClickNo:
      ClickControl(box, IDNO);
      break;
    case Act::ClickCancel:
      ClickControl(box, IDCANCEL);
      break;
  }
}

// Each row opens one box and gives it one action. If the box survives that action, the script is
// called again and presses Enter, so a wrong result shows as a failed comparison and the loop does
// not wait for ever.
TEST_F(DialogMessageBox, ResultsFollowTheButtonsKeysAndMnemonics) {
  struct Case {
    UINT type;
    Act first;
    bool firstEnds;  // false: the first action is ignored, Enter follows
    int result;
  } cases[] = {
      {MB_OK, Act::Enter, true, IDOK},
      {MB_OK, Act::Escape, true, IDOK},
      {MB_OKCANCEL, Act::Enter, true, IDOK},
      {MB_OKCANCEL, Act::Escape, true, IDCANCEL},
      {MB_OKCANCEL, Act::ClickCancel, true, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, Act::Enter, true, IDCANCEL},
      {MB_YESNO, Act::Enter, true, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, Act::Enter, true, IDNO},
      {MB_YESNO, Act::AltY, true, IDYES},
      {MB_YESNO, Act::LetterN, true, IDNO},
      {MB_YESNO, Act::ClickNo, true, IDNO},
      {MB_YESNO, Act::Escape, true, IDNO},  // no Cancel button: Escape answers No
      {MB_YESNO, Act::Close, true, IDNO},
      {MB_YESNOCANCEL, Act::Escape, true, IDCANCEL},
      {MB_YESNOCANCEL, Act::Close, true, IDCANCEL},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    int step = 0;
    bool stillOpen = false;
    SetScript([&] {
      if (step++ == 0) {
        Do(c.first);
      } else {
        // Reached only when the first action left the box open.
        stillOpen = true;
        PressKey(VK_RETURN);
      }
      return true;
    });
    EXPECT_EQ(MessageBox(0, "Abort picture computing?", "Sterex", c.type | MB_ICONQUESTION),
              c.result)
        << i;
    EXPECT_EQ(stillOpen, !c.firstEnds) << i;
    EXPECT_EQ(GetTopWindow(0), 0) << i;  // the box is gone
  }
}

// The script counts top-level windows by walking the z-order from the top. The count starts at -1,
// so a script that never ran differs from one that found no windows, and the expected 1 is the box
// alone.
TEST_F(DialogMessageBox, WorksBeforeAnyWindowExists) {
  int windows = -1;
  std::string caption;
  SetScript([&] {
    windows = 0;
    for (HWND w = GetTopWindow(0); w; w = GetWindow(w, GW_HWNDNEXT)) ++windows;
    char text[32];
    GetWindowText(GetActiveWindow(), text, sizeof text);
    caption = text;
    PressKey(VK_RETURN);
    return true;
  });
  EXPECT_EQ(MessageBox(0, "Cannot open default DIB pattern file !", nullptr,
                       MB_ICONEXCLAMATION | MB_TASKMODAL),
            IDOK);
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(caption, "Error");  // the caption when none is given
}

// With an owner, the owner is disabled. Without one, MB_TASKMODAL and MB_SYSTEMMODAL still hold
// the main window, but MB_APPLMODAL has nothing to disable and leaves it enabled. In all four rows
// the main window must be enabled again afterwards.
TEST_F(DialogMessageBox, TheOwnerOrWithoutOneTheTaskIsHeldWhileTheBoxRuns) {
  struct Case {
    bool owned;
    UINT mode;
    bool mainEnabledDuring;
  } cases[] = {
      {true, MB_APPLMODAL, false},
      {false, MB_TASKMODAL, false},
      {false, MB_SYSTEMMODAL, false},
      {false, MB_APPLMODAL, true},
  };
  for (const Case& c : cases) {
    // Clears the previous row's main window and records, so that each row sees only its own.
    SetUp();
    HWND main = MakeMainWindow();
    // Starts as the opposite of the expected value, so the row fails if the script never runs.
    bool during = !c.mainEnabledDuring;
    SetScript([&] {
      during = IsWindowEnabled(main);
      PressKey(VK_RETURN);
      return true;
    });
    EXPECT_EQ(MessageBox(c.owned ? main : 0, "Text", "Caption", MB_OK | c.mode), IDOK);
    EXPECT_EQ(during, c.mainEnabledDuring) << c.owned << " " << c.mode;
    EXPECT_TRUE(IsWindowEnabled(main));
  }
}

// Answers every colour question with the same light grey. The background colour set on the device
// context matches the stock brush, so the cells behind the text blend with the painted background.
// wParam is the device context.
LRESULT GreyOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLOR) {
    Main().ctlColorTypes.push_back(HIWORD(static_cast<std::uintptr_t>(lParam)));
    SetTextColor(wParam, RGB(0, 0, 128));
    SetBkColor(wParam, RGB(192, 192, 192));
    return GetStockObject(LTGRAY_BRUSH);
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(DialogMessageBox, TheOwnerColoursTheBoxThroughCtlColorMsgBox) {
  WNDCLASS wc;
  wc.lpfnWndProc = GreyOwnerProc;
  wc.lpszClassName = "GreyOwner";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND owner =
      CreateWindow("GreyOwner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
  ShowWindow(owner, SW_SHOW);
  COLORREF corner = 0;
  SetScript([&] {
    // A pixel next to the client corner, clear of text, icon and buttons, shows the background
    // brush alone. It has to be read while the box is still up.
    corner = ClientPixel(GetActiveWindow(), 1, 1);
    EXPECT_TRUE(SaveWindowShot(GetActiveWindow(), Out("msgbox_grey.png")));
    PressKey(VK_RETURN);
    return true;
  });
  EXPECT_EQ(MessageBox(owner, "Cannot create DIB surface.", "Error", MB_ICONEXCLAMATION), IDOK);
  EXPECT_EQ(corner, RGB(192, 192, 192));
  ASSERT_FALSE(Main().ctlColorTypes.empty());
  // The box must ask its owner with CTLCOLOR_MSGBOX and no other type. The assertion above keeps
  // this loop from passing on an empty list.
  for (WORD t : Main().ctlColorTypes) EXPECT_EQ(t, CTLCOLOR_MSGBOX);
}

TEST_F(DialogMessageBox, TheBoxIsSizedToItsWrappedText) {
  // The client rectangle is read inside the script, because the box no longer exists once
  // MessageBox returns. A client rectangle starts at 0,0, so right and bottom are the width and
  // height.
  auto measure = [&](const std::string& text, UINT type) {
    RECT r{};
    SetScript([&] {
      GetClientRect(GetActiveWindow(), &r);
      PressKey(VK_RETURN);
      return true;
    });
    MessageBox(0, text.c_str(), "Sterex", type);
    return r;
  };
  std::string sentence = "The quick brown fox jumps over the lazy dog. ";
  std::string longText;
  // Twelve copies of a 45-character sentence make 540 characters, too long for one line within the
  // width limit checked below.
  for (int i = 0; i < 12; ++i) longText += sentence;
  RECT one = measure("OK?", MB_OK);
  RECT line = measure(sentence, MB_OK);
  RECT many = measure(longText, MB_OK);
  RECT withIcon = measure(sentence, MB_OK | MB_ICONHAND);
  EXPECT_LT(one.right, line.right);
  EXPECT_GT(many.bottom, line.bottom + 26);  // wrapped onto several lines
  // The width limit follows the screen: at 640 pixels across, the client area must stay under 480,
  // and longer text has to add height instead.
  EXPECT_LT(many.right, GetSystemMetrics(SM_CXSCREEN) * 3 / 4);
  EXPECT_GT(withIcon.right, line.right + 32);  // room for the icon beside the text
}

// The coordinates are relative to the icon, which is drawn at 4,4, so the first row's 5,16 is read
// at 9,20 in the window. The white fill before each icon removes the one before it and gives the
// transparent corner a known colour.
TEST_F(DialogMessageBox, StandardIconsAreDrawnByTheLayer) {
  struct Case {
    LPCSTR id;
    int x, y;
    COLORREF colour;
  } cases[] = {
      {IDI_HAND, 5, 16, RGB(255, 0, 0)},           {IDI_HAND, 16, 16, RGB(255, 255, 255)},
      {IDI_EXCLAMATION, 16, 27, RGB(255, 255, 0)}, {IDI_EXCLAMATION, 15, 14, RGB(0, 0, 0)},
      {IDI_QUESTION, 4, 16, RGB(0, 0, 255)},       {IDI_ASTERISK, 4, 16, RGB(0, 0, 255)},
      {IDI_ASTERISK, 16, 9, RGB(255, 255, 255)},
  };
  HWND w = MakeMainWindow();
  for (const Case& c : cases) {
    HDC dc = GetDC(w);
    RECT r{0, 0, 40, 40};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_TRUE(DrawIcon(dc, 4, 4, LoadIcon(0, c.id)));
    ReleaseDC(w, dc);
    EXPECT_EQ(ClientPixel(w, 4 + c.x, 4 + c.y), c.colour)
        << reinterpret_cast<std::uintptr_t>(c.id) << " at " << c.x << "," << c.y;
    // This is the icon's own pixel 0,0, so it keeps the white of the fill only if the mask leaves
    // it undrawn.
    EXPECT_EQ(ClientPixel(w, 4, 4), RGB(255, 255, 255));  // the corners stay transparent
  }
  EXPECT_FALSE(DrawIcon(GetDC(w), 0, 0, 0));
}

// Only the saving of the two pictures is checked here. The images are for looking at, and the
// values returned by the box and the dialog are not compared.
TEST_F(DialogMessageBox, ScreenshotsOfAStopBoxAndATestDialog) {
  SetScript([&] {
    EXPECT_TRUE(SaveWindowShot(GetActiveWindow(), Out("msgbox_hand_yesno.png")));
    PressKey(VK_RETURN);
    return true;
  });
  MessageBox(0,
             "The surface reaches in front of the picture plane. Lower the multiplication or "
             "raise the picture distance and try again.",
             "Error", MB_ICONHAND | MB_YESNOCANCEL);
  // With a brush set, TestDialogProc answers CTLCOLOR_DLG, so the dialog in the picture gets a
  // grey background.
  Rec().dialogBrush = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  SetScript([&] {
    EXPECT_TRUE(SaveWindowShot(GetActiveWindow(), Out("dialog_keys.png")));
    // Escape arrives as IDCANCEL, and endOnCancel is still at its default of true, so the
    // procedure ends the dialog.
    PressKey(VK_ESCAPE);
    return true;
  });
  DialogBox(0, "Keys", 0, TestDialogProc);
}

}  // namespace
}  // namespace dialog_test
