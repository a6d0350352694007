// A command chosen from the menu bar while a long computation keeps the window alive by
// polling the queue with PeekMessage, as the program's abort polling does.
#include "platform/user/input.h"
#include "tests/platform/user/menus/menu_fixture.h"

namespace menu_test {
namespace {

using MenuPolling = MenuTest;

constexpr UINT kGo = 12;
constexpr UINT kStop = 20;
constexpr int kRows = 40;

struct Computation {
  int rowsDone = 0;
  int stoppedAt = -1;
  std::function<void(int row)> duringRow;  // what the user does while a row computes
};

// Empties the queue once, dispatching what it finds; true when "&Stop!" came.
bool Poll(HWND hwnd) {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.hwnd == hwnd && msg.message == WM_COMMAND && msg.wParam == kStop) return true;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return false;
}

TEST_F(MenuPolling, StopOnTheBarIsChosenWhileTheComputationPolls) {
  MenuTemplate stop;
  stop.name = "STOP";
  stop.items = {{"&File", 0, MF_POPUP, {{"&Exit", 17, MF_GRAYED, {}}}},
                {"&Stop!", kStop, MF_STRING, {}}};
  RegisterMenuTemplate(stop);
  HWND hwnd = MainWindow();
  HMENU stopMenu = LoadMenu(kInstance, "stop");
  Computation c;
  OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_COMMAND || w != kGo) return std::nullopt;
    HMENU normal = GetMenu(h);
    SetMenu(h, stopMenu);
    DrawMenuBar(h);
    for (int row = 0; row < kRows; ++row) {
      if (c.duringRow) c.duringRow(row);
      if (Poll(h)) {
        c.stoppedAt = row;
        break;
      }
      ++c.rowsDone;
    }
    SetMenu(h, normal);
    DrawMenuBar(h);
    return 0;
  };

  // By the mouse: a click on "&Stop!" during row 5.
  c.duringRow = [&](int row) {
    if (row == 5) wt::Click(Center(BarItemRect(hwnd, 1)));
  };
  PostMessage(hwnd, WM_COMMAND, kGo, 0);
  RunSteps({});
  EXPECT_EQ(c.stoppedAt, 5);
  EXPECT_EQ(c.rowsDone, 5);
  EXPECT_NE(GetMenu(hwnd), stopMenu) << "the normal menu is back";

  // By the keyboard: Alt+S, and Alt then Right then Enter.
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant);
    c = Computation{};
    c.duringRow = [&](int row) {
      if (row != 3) return;
      if (variant == 0) {
        wt::PressKey('S', input::kAlt);
      } else {
        input::Key(VK_MENU, true, input::kAlt);
        input::Key(VK_MENU, false, 0);
        wt::PressKey(VK_RIGHT);
        wt::PressKey(VK_RETURN);
      }
    };
    PostMessage(hwnd, WM_COMMAND, kGo, 0);
    RunSteps({});
    EXPECT_EQ(c.stoppedAt, 3);
  }

  // A greyed item of the stop menu does nothing, and the computation runs to its end.
  c = Computation{};
  c.duringRow = [&](int row) {
    if (row == 2) {
      wt::PressKey('F', input::kAlt);
      wt::PressKey(VK_RETURN);  // "&Exit", greyed
      wt::PressKey(VK_ESCAPE);
      wt::PressKey(VK_ESCAPE);
    }
  };
  PostMessage(hwnd, WM_COMMAND, kGo, 0);
  RunSteps({});
  EXPECT_EQ(c.stoppedAt, -1);
  EXPECT_EQ(c.rowsDone, kRows);
  EXPECT_TRUE(Commands(hwnd) == std::vector<UINT>({kGo, kGo, kGo, kGo}));
  DestroyMenu(stopMenu);
}

}  // namespace
}  // namespace menu_test
