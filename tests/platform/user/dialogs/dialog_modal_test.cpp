// Modal dialogs: the owner disabled and inert for the dialog's life, nested loops, and
// the ways a modal loop ends.
#include "platform/kernel/kernel.h"
#include "tests/platform/user/dialogs/dialog_fixture.h"

namespace dialog_test {
namespace {

using w16::testing::ClickClient;
using w16::testing::PressKey;
using w16::testing::QuitCode;
using w16::testing::QuitSeen;
using w16::testing::RunUntilIdle;
using w16::testing::SetScript;

using DialogModal = DialogTest;

TEST_F(DialogModal, TheOwnerIsDisabledAndInertWhileTheDialogRunsAndActiveAgainAfter) {
  HWND owner = MakeMainWindow();
  bool ownerEnabled = true;
  HWND active = 0;
  int step = 0;
  SetScript([&] {
    if (step++ == 0) {
      ownerEnabled = IsWindowEnabled(owner);
      active = GetActiveWindow();
      ClickClient(owner, 20, 20);  // dropped: the owner is disabled
      PressKey('A');               // goes to the dialog, not the owner
      return true;
    }
    PressKey(VK_ESCAPE);
    return true;
  });
  EXPECT_EQ(DialogBox(0, "Keys", owner, TestDialogProc), IDCANCEL);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_NE(active, owner);
  EXPECT_NE(active, 0);
  EXPECT_EQ(Main().clicks, 0);
  EXPECT_EQ(Main().keys, 0);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), 0);  // the dialog is gone
  RunUntilIdle();
  ClickClient(owner, 20, 20);
  RunUntilIdle();
  EXPECT_EQ(Main().clicks, 1);
}

TEST_F(DialogModal, NestedModalDialogsEachDisableTheirOwnerAndReturnTheirOwnResults) {
  HWND owner = MakeMainWindow();
  HWND outer = 0;
  int inner = 0;
  bool outerEnabledDuringInner = true;
  bool ownerEnabledDuringInner = true;
  Rec().onCommand = [&](HWND d, int id) {
    if (id != kPush) return;
    outer = d;
    // The nested dialog's procedure is the same; its Escape must end only itself.
    inner = DialogBox(0, "probes", d, TestDialogProc);
    EndDialog(d, 77);
  };
  int step = 0;
  SetScript([&] {
    switch (step++) {
      case 0:
        PressKey('P', input::kAlt);
        return true;  // opens the inner dialog
      case 1:
        outerEnabledDuringInner = IsWindowEnabled(outer);
        ownerEnabledDuringInner = IsWindowEnabled(owner);
        PressKey(VK_ESCAPE);  // ends the inner dialog, and then the outer one ends
        return true;
      default:
        return false;
    }
  });
  EXPECT_EQ(DialogBox(0, "Keys", owner, TestDialogProc), 77);
  EXPECT_EQ(inner, IDCANCEL);
  EXPECT_FALSE(outerEnabledDuringInner);
  EXPECT_FALSE(ownerEnabledDuringInner);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(step, 2);
}

TEST_F(DialogModal, EndDialogInsideWmInitDialogReturnsWithoutShowingOrWaiting) {
  HWND owner = MakeMainWindow();
  bool shown = false;
  Rec().onInit = [&](HWND d) { EndDialog(d, 42); };
  Rec().onCommand = [&](HWND, int) { shown = true; };
  // No script: a loop that waited for input would end the test program.
  EXPECT_EQ(DialogBox(0, "Keys", owner, TestDialogProc), 42);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), 0);
}

TEST_F(DialogModal, AProcedureInstanceRunsTheDialogAsItsProcedureWould) {
  FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(TestDialogProc), 0);
  Rec().onInit = [](HWND d) { EndDialog(d, 9); };
  EXPECT_EQ(DialogBox(0, "Keys", 0, instance), 9);
  FreeProcInstance(instance);
  ASSERT_FALSE(Rec().events.empty());
  EXPECT_EQ(Rec().events.back(), "dialog WM_INITDIALOG");
}

TEST_F(DialogModal, AQuitMessageEndsTheDialogAsCancelAndIsKeptForTheOuterLoop) {
  // Also when the procedure ignores Cancel, as the About box does.
  for (bool endsOnCancel : {true, false}) {
    SetUp();
    Rec().endOnCancel = endsOnCancel;
    SetScript([] {
      PostQuitMessage(5);
      return true;
    });
    EXPECT_EQ(DialogBox(0, "Keys", 0, TestDialogProc), IDCANCEL) << endsOnCancel;
    EXPECT_EQ(Rec().commands, (std::vector<int>{IDCANCEL}));
    EXPECT_EQ(GetTopWindow(0), 0);
    RunUntilIdle();
    EXPECT_TRUE(QuitSeen());
    EXPECT_EQ(QuitCode(), 5);
  }
}

TEST_F(DialogModal, ADialogDestroyedUnderItsLoopReturnsMinusOneAndFreesTheOwner) {
  HWND owner = MakeMainWindow();
  SetScript([&] {
    DestroyWindow(GetActiveWindow());
    PostMessage(owner, WM_NULL, 0, 0);  // wakes the loop
    return true;
  });
  EXPECT_EQ(DialogBox(0, "Keys", owner, TestDialogProc), -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
}  // namespace dialog_test
