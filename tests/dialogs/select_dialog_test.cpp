// The Generate dialog with its procedure SELECT: nothing chosen at every opening, OK
// enabled by the first choice, a double click ending at once, every cancel giving 200, and
// the arrows going through the functions in template order.
#include "dialogs/select_dialog.h"

#include "tests/dialogs/program_dialog_fixture.h"

namespace program_dialog_test {
namespace {

namespace wt = w16::testing;

constexpr int kFunctions[] = {201, 202, 203, 204, 205};

// The function ticked, 0 for none; fails when more than one is.
int Ticked(HWND dialog) {
  int ticked = 0;
  for (int id : kFunctions)
    if (IsDlgButtonChecked(dialog, id)) {
      EXPECT_EQ(ticked, 0) << "two functions ticked";
      ticked = id;
    }
  return ticked;
}

class SelectDialog : public ProgramDialogTest {
 protected:
  int Run(std::vector<Step> steps) {
    return RunModal(kSelectTemplateName, SELECT, std::move(steps));
  }
  // The first step of every run: nothing ticked, OK disabled, no choice.
  static void ExpectFresh(HWND dialog) {
    EXPECT_EQ(Ticked(dialog), 0);
    EXPECT_FALSE(ItemEnabled(dialog, IDOK));
    EXPECT_EQ(SelectedFunction, kNoFunction);
  }
};

TEST_F(SelectDialog, ClicksChooseAndOkEndsWithTheLastChoiceThenTheNextOpeningIsFresh) {
  const int result = Run({
      [&](HWND d) {
        char caption[32];
        GetWindowText(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Generate 3D Surface");
        ExpectFresh(d);
        wt::ClickControl(d, 203);
      },
      [&](HWND d) {
        EXPECT_EQ(Ticked(d), 203);
        EXPECT_TRUE(ItemEnabled(d, IDOK));
        EXPECT_EQ(SelectedFunction, 203);
        wt::ClickControl(d, 205);
      },
      [&](HWND d) {
        EXPECT_EQ(Ticked(d), 205);
        wt::ClickControl(d, IDOK);
      },
  });
  EXPECT_EQ(result, 205);
  EXPECT_EQ(SelectedFunction, 205);

  EXPECT_EQ(Run({
                [&](HWND d) {
                  ExpectFresh(d);
                  wt::ClickControl(d, 201);
                },
                [&](HWND) { wt::PressKey(VK_RETURN); },
            }),
            201);
}

TEST_F(SelectDialog, ADoubleClickOnAFunctionEndsWithItAtOnce) {
  const int result = Run({
      [&](HWND d) { wt::ClickControl(d, 204); },
      [&](HWND d) {
        EXPECT_EQ(Ticked(d), 204);
        wt::DoubleClick(wt::ClientPointOnScreen(GetDlgItem(d, 202), 20, 5));
      },
  });
  EXPECT_EQ(result, 202);
  EXPECT_EQ(SelectedFunction, 202);
}

TEST_F(SelectDialog, EveryWayOfCancellingGives200WhateverWasTicked) {
  for (const CancelWay& c : kCancelWays) {
    SCOPED_TRACE(c.how);
    EXPECT_EQ(Run({
                  [&](HWND d) { wt::ClickControl(d, 203); },
                  [&](HWND d) {
                    EXPECT_EQ(Ticked(d), 203);
                    c.cancel(d);
                  },
              }),
              kNoFunction);
  }
}

TEST_F(SelectDialog, ArrowsGoThroughTheFunctionsInTemplateOrderChoosingEach) {
  std::vector<int> trail;
  std::vector<Step> steps{
      [&](HWND) {
        EXPECT_EQ(FocusId(), IDCANCEL) << "OK disabled: the focus opens on Cancel";
        wt::PressKey(VK_TAB);  // onto the first function, ticking nothing
      },
      [&](HWND d) {
        EXPECT_EQ(FocusId(), 201);
        EXPECT_EQ(Ticked(d), 0);
        wt::PressKey(VK_RETURN);  // OK, the default button, is disabled: nothing ends
        wt::PressKey(VK_DOWN);
      },
  };
  const UINT keys[] = {VK_RIGHT, VK_DOWN, VK_RIGHT, VK_DOWN, VK_UP};
  for (UINT key : keys)
    steps.push_back([&trail, key](HWND d) {
      trail.push_back(FocusId());
      EXPECT_EQ(Ticked(d), FocusId());
      EXPECT_EQ(SelectedFunction, FocusId());
      EXPECT_TRUE(ItemEnabled(d, IDOK));
      wt::PressKey(key);
    });
  steps.push_back([&](HWND) {
    trail.push_back(FocusId());
    wt::PressKey(VK_RETURN);
  });
  const int result = Run(std::move(steps));
  EXPECT_EQ(trail, (std::vector<int>{205, 204, 203, 202, 201, 202}));
  EXPECT_EQ(result, 202);
}

}  // namespace
}  // namespace program_dialog_test
