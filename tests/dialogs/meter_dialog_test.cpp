// The progress dialog from the template METERDLG with METERDLGPROC: shown at creation,
// its surface light grey, its Meter with a plain border in blue and white.
#include "dialogs/meter_dialog.h"

#include "controls/meter.h"
#include "resources/program_resources.h"
#include "tests/controls/controls_fixture.h"

namespace progctl_test {
namespace {

namespace wt = w16::testing;

class MeterDialogTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ClearResourceTemplates();
    RegisterProgramResources();
  }
  void TearDown() override {
    ClearResourceTemplates();
    ControlsTest::TearDown();
  }
};

TEST_F(MeterDialogTest, ShownAtCreationWithItsMeterInBlueAndWhite) {
  HWND dialog = CreateDialog(kInstance, "MeterDlg", parent, METERDLGPROC);
  ASSERT_NE(dialog, 0);
  // Nothing is dispatched: what shows now is what a busy caller shows.
  EXPECT_TRUE(IsWindowVisible(dialog));
  char caption[32];
  GetWindowText(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "Complete...");
  EXPECT_EQ(GetParent(dialog), parent) << "owned by the window that made it";

  HWND meter = GetDlgItem(dialog, kProgressMeterId);
  ASSERT_NE(meter, 0);
  char cls[16];
  GetClassName(meter, cls, sizeof cls);
  EXPECT_STREQ(cls, "Meter");
  EXPECT_EQ(MeterGetRange(dialog, kProgressMeterId), 100);
  EXPECT_EQ(MeterGetPos(dialog, kProgressMeterId), 50);

  // The Meter lies 4 dialog units in, 84 by 12 units with its one-pixel border; the
  // dialog is 92 by 20 units.
  RECT origin{4, 4, 0, 0}, size{0, 0, 84, 12};
  MapDialogRect(dialog, &origin);
  MapDialogRect(dialog, &size);
  POINT at{0, 0};
  MapWindowPoints(meter, dialog, &at, 1);
  RECT client;
  GetClientRect(meter, &client);
  EXPECT_EQ(at.x, origin.left + 1);
  EXPECT_EQ(at.y, origin.top + 1);
  EXPECT_EQ(client.right, size.right - 2);
  EXPECT_EQ(client.bottom, size.bottom - 2);
  RECT dialogUnits{0, 0, 92, 20}, dialogClient;
  MapDialogRect(dialog, &dialogUnits);
  GetClientRect(dialog, &dialogClient);
  EXPECT_EQ(dialogClient.right, dialogUnits.right);
  EXPECT_EQ(dialogClient.bottom, dialogUnits.bottom);
  // At (92, 86) units from the owner's client origin; the styles as the template has them.
  RECT place{92, 86, 0, 0}, window;
  MapDialogRect(dialog, &place);
  POINT owner{0, 0};
  ClientToScreen(parent, &owner);
  GetWindowRect(dialog, &window);
  EXPECT_EQ(window.left, owner.x + place.left);
  EXPECT_EQ(window.top, owner.y + place.top);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE)), 0x90C000C0u);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(meter, GWL_STYLE)), 0x50800000u);

  // The dialog's surface, the border, the half-filled bar with its figures.
  EXPECT_EQ(wt::ClientPixel(dialog, 1, 1), kLightGrey);
  EXPECT_EQ(wt::WindowPixel(meter, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(wt::WindowPixel(meter, client.right + 1, client.bottom + 1),
            GetSysColor(COLOR_WINDOWFRAME));
  const int half = client.right / 2;
  EXPECT_EQ(wt::ClientPixel(meter, 0, 0), kBlue);
  EXPECT_EQ(wt::ClientPixel(meter, half - 1, client.bottom - 1), kBlue);
  EXPECT_EQ(wt::ClientPixel(meter, half, 0), kWhite);
  EXPECT_EQ(wt::ClientPixel(meter, client.right - 1, client.bottom - 1), kWhite);
  int whiteInBar = 0, blueBeyond = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) {
      const COLORREF p = wt::ClientPixel(meter, x, y);
      EXPECT_TRUE(p == kBlue || p == kWhite) << x << ", " << y;
      if (x < half && p == kWhite) ++whiteInBar;
      if (x >= half && p == kBlue) ++blueBeyond;
    }
  EXPECT_GT(whiteInBar, 5) << "white figures on the bar";
  EXPECT_GT(blueBeyond, 5) << "blue figures beside it";
  DestroyWindow(dialog);
}

TEST_F(MeterDialogTest, ProcedureAnswersOnlyTheColourQuestion) {
  HWND dialog = CreateDialog(kInstance, "METERDLG", parent, METERDLGPROC);
  ASSERT_NE(dialog, 0);
  HDC dc = GetDC(dialog);
  HWND meter = GetDlgItem(dialog, kProgressMeterId);
  EXPECT_EQ(METERDLGPROC(dialog, WM_CTLCOLOR, dc, MAKELPARAM(meter, CTLCOLOR_METER)),
            static_cast<BOOL>(GetStockObject(LTGRAY_BRUSH)));
  EXPECT_EQ(GetTextColor(dc), kBlue);
  EXPECT_EQ(METERDLGPROC(dialog, WM_CTLCOLOR, dc, MAKELPARAM(0, CTLCOLOR_EDIT)),
            static_cast<BOOL>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(dialog, dc);
  for (UINT m : {WM_INITDIALOG, WM_COMMAND, WM_KEYDOWN, WM_CLOSE, WM_PAINT})
    EXPECT_EQ(METERDLGPROC(dialog, m, 0, 0), FALSE) << m;
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace progctl_test
