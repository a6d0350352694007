// The SDL2 host on a private Xvfb (no window manager): pixels reach the screen, native
// input reaches the input queue with screen coordinates, virtual keys and modifiers, the
// desktop's moves are reported, beeps ring the bell, and no display is a clear failure.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/sdl/detail.h"
#include "platform/host/sdl/x11_window.h"
#include "platform/user/input.h"
#include "platform/user/user.h"
#include "tests/platform/host/keyboard_grab.h"
#include "tests/platform/host/recording_input.h"
#include "tests/platform/host/sdl_display.h"
#include "tests/platform/host/x_client.h"

namespace {

using namespace w16;
using host::SurfaceId;
using sdltest::InputEvent;
using sdltest::PixelAt;
using sdltest::PumpUntil;
using sdltest::Recorded;
using sdltest::Xdotool;

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kYellow = 0xFFFF00;

class SdlHost : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    m_host = sdltest::StartHostOnXvfb(24, &why);
    if (!m_host) GTEST_SKIP() << why;
    if (!sdltest::HaveProgram("xdotool") || !sdltest::HaveProgram("import")) {
      GTEST_SKIP() << "xdotool and ImageMagick's import are needed";
    }
    Recorded().clear();
  }
  void TearDown() override {
    for (SurfaceId id : m_surfaces) m_host->destroy_surface(id);
  }

  // A shown surface, after the server has mapped and exposed it.
  SurfaceId Shown(int x, int y, int w, int h, const char* title, unsigned flags) {
    const SurfaceId id = m_host->create_surface(x, y, w, h, title, flags, 0);
    EXPECT_GT(id, 0);
    m_surfaces.push_back(id);
    m_host->show(id, true, true);
    EXPECT_TRUE(host::detail::SdlSurfaceOnScreen(id));
    return id;
  }

  // Pumps until nothing painted waits to be shown.
  void PumpUntilShown(SurfaceId id) {
    EXPECT_TRUE(PumpUntil(m_host, [id] { return !host::detail::SdlHasPending(id); }));
  }

  void Fill(SurfaceId id, RECT r, std::uint32_t color) {
    const gdi::Framebuffer fb = m_host->framebuffer(id);
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) fb.pixels[y * fb.pitch + x] = color;
    }
  }

  const host::Host* m_host = nullptr;
  std::vector<SurfaceId> m_surfaces;
};

const InputEvent* FindButton(int button, bool down, std::size_t nth = 0) {
  for (const InputEvent& e : Recorded()) {
    if (e.kind == InputEvent::Button && e.button == button && e.down == down && nth-- == 0) {
      return &e;
    }
  }
  return nullptr;
}

TEST_F(SdlHost, PresentedRectanglesReachTheScreen) {
  const SurfaceId id = Shown(100, 80, 200, 150, "sdlhost-present", host::kSurfaceDecorated);
  const gdi::Framebuffer fb = m_host->framebuffer(id);
  ASSERT_EQ(fb.width, 200);
  ASSERT_EQ(fb.height, 150);
  ASSERT_GE(fb.pitch, 200);
  EXPECT_FALSE(host::detail::SdlSurfaceConverts(id));

  Fill(id, {0, 0, 100, 150}, kRed);
  Fill(id, {100, 0, 200, 150}, kBlue);
  Fill(id, {20, 30, 30, 40}, kGreen);
  const RECT all{0, 0, 200, 150};
  m_host->present(id, &all, 1);
  PumpUntilShown(id);
  auto shot = sdltest::Screenshot(sdltest::Server());
  ASSERT_FALSE(shot.empty());
  EXPECT_EQ(PixelAt(shot, 100 + 5, 80 + 5), kRed);
  EXPECT_EQ(PixelAt(shot, 100 + 150, 80 + 100), kBlue);
  EXPECT_EQ(PixelAt(shot, 100 + 25, 80 + 35), kGreen);
  EXPECT_EQ(PixelAt(shot, 100 + 199, 80 + 149), kBlue);
  EXPECT_NE(PixelAt(shot, 100 + 200, 80 + 150), kBlue);  // outside the client area

  // Only the presented rectangle is shown; the rest waits for its own present.
  Fill(id, {0, 0, 200, 150}, kYellow);
  const RECT corner{0, 0, 50, 50};
  m_host->present(id, &corner, 1);
  PumpUntilShown(id);
  shot = sdltest::Screenshot(sdltest::Server());
  EXPECT_EQ(PixelAt(shot, 100 + 10, 80 + 10), kYellow);
  EXPECT_EQ(PixelAt(shot, 100 + 150, 80 + 100), kBlue);

  // Repainting faster than the display refreshes: presents are coalesced, and the last
  // picture is on the screen once the host is pumped.
  const std::uint32_t colors[] = {kRed, kGreen, kBlue, kYellow, kGreen};
  for (std::uint32_t c : colors) {
    Fill(id, {0, 0, 200, 150}, c);
    m_host->present(id, &all, 1);
  }
  PumpUntilShown(id);
  shot = sdltest::Screenshot(sdltest::Server());
  EXPECT_EQ(PixelAt(shot, 100 + 5, 80 + 5), kGreen);
  EXPECT_EQ(PixelAt(shot, 100 + 150, 80 + 100), kGreen);

  // A computation that never pumps still shows its progress: a screenshot takes longer
  // than a frame, so the present after it is due and shows at once.
  Fill(id, {0, 0, 200, 150}, kRed);
  m_host->present(id, &all, 1);
  sdltest::Screenshot(sdltest::Server());
  Fill(id, {0, 0, 200, 150}, kBlue);
  m_host->present(id, &all, 1);
  shot = sdltest::Screenshot(sdltest::Server());
  EXPECT_EQ(PixelAt(shot, 100 + 5, 80 + 5), kBlue);
}

// Heavy repainting reaches the screen at most once per display frame: however many
// presents of the whole window come in a stretch of time, the pixels are shown no more
// often than the frame interval allows, and the last picture is shown once the host is
// pumped. Small pieces are shown at once, so the last of them never waits for a present
// that a busy program may not make for seconds.
TEST_F(SdlHost, PresentationsAreLimitedToTheRefreshRate) {
  const SurfaceId id = Shown(100, 80, 400, 300, "sdlhost-rate", host::kSurfaceDecorated);
  const RECT all{0, 0, 400, 300};
  const double frame_ms = host::detail::SdlFrameIntervalMs();
  ASSERT_GT(frame_ms, 0.0);
  PumpUntilShown(id);
  const int before = host::detail::SdlPresentationCount(id);
  // Repaint without pause for six frames.
  const auto start = std::chrono::steady_clock::now();
  double elapsed_ms = 0;
  for (int i = 0; elapsed_ms < 6 * frame_ms; ++i) {
    Fill(id, all, i % 2 ? kRed : kGreen);
    m_host->present(id, &all, 1);
    elapsed_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  Fill(id, all, kGreen);
  m_host->present(id, &all, 1);
  elapsed_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const int shown = host::detail::SdlPresentationCount(id) - before;
  EXPECT_GE(shown, 1) << "repainting for longer than a frame shows pixels without a pump";
  // One per frame, and one more saved up before the stretch began.
  EXPECT_LE(shown, static_cast<int>(elapsed_ms / frame_ms) + 2)
      << elapsed_ms << " ms, a frame every " << frame_ms << " ms";
  PumpUntilShown(id);
  const auto shot = sdltest::Screenshot(sdltest::Server());
  EXPECT_EQ(PixelAt(shot, 100 + 5, 80 + 5), kGreen);

  // After a pause, a full repaint and then a control's worth of pixels at a time, as a
  // dialog and its controls are painted one after the other: none waits.
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(3 * frame_ms));
  Fill(id, all, kBlue);
  m_host->present(id, &all, 1);
  for (int i = 0; i < 8; ++i) {
    const RECT piece{10, 10 + 20 * i, 130, 28 + 20 * i};
    Fill(id, piece, kYellow);
    m_host->present(id, &piece, 1);
    EXPECT_FALSE(host::detail::SdlHasPending(id)) << "piece " << i;
  }
}

// A hidden surface resized before it is shown (as a drop-down list is) gets a new native
// surface: the pixels painted into the old one are gone, so the layer must hear of it.
TEST_F(SdlHost, SurfaceMadeAnewIsReportedLost) {
  const SurfaceId id = m_host->create_surface(40, 40, 60, 30, "lost", 0, 0);
  ASSERT_GT(id, 0);
  m_surfaces.push_back(id);
  Fill(id, RECT{0, 0, 60, 30}, kRed);
  m_host->move_resize(id, 40, 40, 120, 90);
  const gdi::Framebuffer fb = m_host->framebuffer(id);
  EXPECT_EQ(fb.width, 120);
  EXPECT_EQ(fb.height, 90);
  Recorded().clear();
  m_host->show(id, true, true);
  EXPECT_TRUE(PumpUntil(m_host, [&] { return sdltest::HaveRecorded(InputEvent::Lost, id); }));
}

// The ids of the visible windows whose name matches the pattern, as xdotool prints them.
std::string VisibleWindows(const std::string& name) {
  std::string ids;
  if (FILE* p =
          popen(("xdotool search --onlyvisible --name '" + name + "' 2>/dev/null").c_str(), "r")) {
    char line[64];
    while (fgets(line, sizeof line, p)) ids += line;
    pclose(p);
  }
  return ids;
}

// A window the desktop destroyed is made anew with the title it had last, not its first.
TEST_F(SdlHost, WindowMadeAnewKeepsItsLastTitle) {
  const SurfaceId id = Shown(60, 60, 120, 80, "sdlhost-first-title", host::kSurfaceDecorated);
  m_host->set_title(id, "sdlhost-last-title");
  std::string before;
  ASSERT_TRUE(PumpUntil(
      m_host, [&] { return !(before = VisibleWindows("^sdlhost-last-title$")).empty(); }));
  ASSERT_EQ(Xdotool({"search", "--name", "^sdlhost-last-title$", "windowclose"}), 0);
  std::string after;
  ASSERT_TRUE(PumpUntil(m_host, [&] {
    after = VisibleWindows("^sdlhost-(first|last)-title$");
    return !after.empty() && after != before;
  }));
  EXPECT_EQ(VisibleWindows("^sdlhost-last-title$"), after) << "made anew with its first title";
}

// The frame the window manager is asked for: a dialog is of the desktop's dialog type and,
// when it has an owner, transient for the owner's window; the functions and buttons are
// the ones the style has (the Motif hints: flags, functions, decorations).
TEST_F(SdlHost, FrameHintsOfferWhatTheStyleHas) {
  using host::kSurfaceCloseBox, host::kSurfaceDecorated, host::kSurfaceDialog,
      host::kSurfaceMaximizeBox, host::kSurfaceMinimizeBox, host::kSurfaceResizable;
  const SurfaceId owner = Shown(10, 10, 200, 100, "owner",
                                kSurfaceDecorated | kSurfaceCloseBox | kSurfaceMinimizeBox |
                                    kSurfaceMaximizeBox | kSurfaceResizable);
  constexpr long kMove = 1 << 2, kResize = 1 << 1, kMin = 1 << 3, kMax = 1 << 4, kClose = 1 << 5;
  constexpr long kBorderTitleMenu = (1 << 1) | (1 << 3) | (1 << 4);
  struct Case {
    const char* what;
    unsigned flags;
    bool owned;
    const char* type;
    long functions;
    long decorations;
  } cases[] = {
      {"main window",
       kSurfaceDecorated | kSurfaceCloseBox | kSurfaceMinimizeBox | kSurfaceMaximizeBox |
           kSurfaceResizable,
       false, "_NET_WM_WINDOW_TYPE_NORMAL", kMove | kResize | kMin | kMax | kClose,
       kBorderTitleMenu | (1 << 2) | (1 << 5) | (1 << 6)},
      {"dialog with a system menu", kSurfaceDecorated | kSurfaceDialog | kSurfaceCloseBox, true,
       "_NET_WM_WINDOW_TYPE_DIALOG", kMove | kClose, kBorderTitleMenu},
      {"dialog without one", kSurfaceDecorated | kSurfaceDialog, true, "_NET_WM_WINDOW_TYPE_DIALOG",
       kMove, kBorderTitleMenu},
      {"unowned dialog", kSurfaceDecorated | kSurfaceDialog | kSurfaceCloseBox, false,
       "_NET_WM_WINDOW_TYPE_DIALOG", kMove | kClose, kBorderTitleMenu},
  };
  const std::string& display = sdltest::Server().display();
  const unsigned long owner_window = host::detail::SdlNativeWindow(owner);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SurfaceId id =
        m_host->create_surface(40, 40, 100, 60, c.what, c.flags, c.owned ? owner : 0);
    m_surfaces.push_back(id);
    const unsigned long window = host::detail::SdlNativeWindow(id);
    const sdltest::Property type = sdltest::ReadProperty(display, window, "_NET_WM_WINDOW_TYPE");
    ASSERT_FALSE(type.atom_names.empty());
    EXPECT_EQ(type.atom_names[0], c.type);
    const sdltest::Property transient = sdltest::ReadProperty(display, window, "WM_TRANSIENT_FOR");
    EXPECT_EQ(transient.values,
              c.owned ? std::vector<long>{static_cast<long>(owner_window)} : std::vector<long>{});
    const sdltest::Property motif = sdltest::ReadProperty(display, window, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.values.size(), 3u);
    EXPECT_EQ(motif.values[0], 3) << "functions and decorations given";
    EXPECT_EQ(motif.values[1], c.functions);
    EXPECT_EQ(motif.values[2], c.decorations);
  }
}

TEST_F(SdlHost, PopupMenuSurfaceIsPlacedExactly) {
  const SurfaceId id = Shown(613, 421, 60, 40, "sdlhost-popup", host::kSurfacePopupMenu);
  Fill(id, {0, 0, 60, 40}, kGreen);
  const RECT all{0, 0, 60, 40};
  m_host->present(id, &all, 1);
  PumpUntilShown(id);
  const auto shot = sdltest::Screenshot(sdltest::Server());
  EXPECT_EQ(PixelAt(shot, 613, 421), kGreen);
  EXPECT_EQ(PixelAt(shot, 613 + 59, 421 + 39), kGreen);
  EXPECT_NE(PixelAt(shot, 612, 421), kGreen);
  EXPECT_NE(PixelAt(shot, 613, 420), kGreen);
}

// What a window manager does when it minimises a window: it marks it hidden.
void DesktopMinimises(SurfaceId id) {
  ASSERT_EQ(sdltest::RunWithDisplay(
                sdltest::Server(),
                {"xprop", "-id", std::to_string(host::detail::SdlNativeWindow(id)), "-f",
                 "_NET_WM_STATE", "32a", "-set", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"}),
            0);
}

// A window whose style has no minimise box is restored at once, and the layer never
// hears it was minimised; one with the box, or one the program minimised, is reported.
TEST_F(SdlHost, DesktopMinimiseIsReportedOnlyWithAMinimiseBox) {
  constexpr unsigned kDialog =
      host::kSurfaceDecorated | host::kSurfaceDialog | host::kSurfaceCloseBox;
  const SurfaceId without = Shown(20, 20, 80, 60, "no box", kDialog);
  const SurfaceId by_program = Shown(120, 20, 80, 60, "no box, minimised", kDialog);
  const SurfaceId with = Shown(220, 20, 80, 60, "box", kDialog | host::kSurfaceMinimizeBox);
  m_host->set_window_state(by_program, host::WindowState::Minimized);
  Recorded().clear();
  // Told in this order, so once the last is reported the others were read.
  DesktopMinimises(without);
  DesktopMinimises(by_program);
  DesktopMinimises(with);
  ASSERT_TRUE(
      PumpUntil(m_host, [&] { return sdltest::HaveRecorded(InputEvent::Minimized, with); }));
  EXPECT_TRUE(sdltest::HaveRecorded(InputEvent::Minimized, by_program));
  for (const InputEvent& e : Recorded()) {
    EXPECT_FALSE(e.kind == InputEvent::Minimized && e.surface == without && e.down)
        << "a window without a minimise box was reported minimised";
  }
}

// Only the part of a window on the screen is sent to the server; the rest is shown once
// the window has moved onto the screen.
TEST_F(SdlHost, OnlyWhatIsOnTheScreenIsShownUntilTheWindowMoves) {
  const SurfaceId id = Shown(1024 - 60, 100, 200, 50, "half off", 0);
  Fill(id, {0, 0, 200, 50}, kBlue);
  const RECT all{0, 0, 200, 50};
  m_host->present(id, &all, 1);
  PumpUntilShown(id);
  // Every presentation (this one, and the repair after the window was mapped) sent the
  // part on the screen, 60 by 50 pixels.
  const long long before = host::detail::SdlShownPixels(id);
  EXPECT_GT(before, 0);
  EXPECT_EQ(before, host::detail::SdlPresentationCount(id) * 60LL * 50);

  m_host->move_resize(id, 300, 100, 200, 50);
  EXPECT_TRUE(PumpUntil(m_host, [&] { return host::detail::SdlShownPixels(id) > before; }));
  PumpUntilShown(id);
  const auto shot = sdltest::Screenshot(sdltest::Server());
  EXPECT_EQ(PixelAt(shot, 300, 100), kBlue);
  EXPECT_EQ(PixelAt(shot, 300 + 199, 100 + 49), kBlue) << "the part that was off the screen";
}

TEST_F(SdlHost, ClicksArriveAtScreenCoordinates) {
  const SurfaceId id =
      Shown(300, 200, 120, 100, "sdlhost-click", host::kSurfaceDecorated | host::kSurfaceResizable);
  Recorded().clear();
  ASSERT_EQ(Xdotool({"mousemove", "340", "250", "click", "1"}), 0);
  ASSERT_TRUE(PumpUntil(m_host, [] { return FindButton(input::kLeft, false) != nullptr; }));
  const InputEvent* down = FindButton(input::kLeft, true);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->x, 340);
  EXPECT_EQ(down->y, 250);
  EXPECT_EQ(down->clicks, 1);
  // The layer hears of the pointer's position before the button.
  const auto pointer = std::find_if(Recorded().begin(), Recorded().end(), [](const InputEvent& e) {
    return e.kind == InputEvent::Move || e.kind == InputEvent::Button;
  });
  ASSERT_NE(pointer, Recorded().end());
  EXPECT_EQ(pointer->kind, InputEvent::Move);

  Recorded().clear();
  ASSERT_EQ(Xdotool({"click", "3"}), 0);
  ASSERT_TRUE(PumpUntil(m_host, [] { return FindButton(input::kRight, false) != nullptr; }));
  EXPECT_EQ(FindButton(input::kRight, true)->x, 340);

  // The wheel, a notch toward the user (X button 5) and one away (4), where the pointer is.
  Recorded().clear();
  ASSERT_EQ(Xdotool({"click", "5", "click", "4"}), 0);
  auto wheels = [] {
    std::vector<InputEvent> found;
    for (const InputEvent& e : Recorded())
      if (e.kind == InputEvent::Wheel) found.push_back(e);
    return found;
  };
  ASSERT_TRUE(PumpUntil(m_host, [&] { return wheels().size() >= 2; }));
  EXPECT_EQ(wheels()[0].delta, -w16::WHEEL_DELTA);
  EXPECT_EQ(wheels()[1].delta, w16::WHEEL_DELTA);
  EXPECT_EQ(wheels()[0].x, 340);
  EXPECT_EQ(wheels()[0].y, 250);

  // Away from the last click, so that SDL starts counting again.
  Recorded().clear();
  ASSERT_EQ(Xdotool({"mousemove", "400", "290", "click", "--repeat", "2", "--delay", "60", "1"}),
            0);
  ASSERT_TRUE(PumpUntil(m_host, [] { return FindButton(input::kLeft, false, 1) != nullptr; }));
  EXPECT_EQ(FindButton(input::kLeft, true, 0)->clicks, 1);
  EXPECT_EQ(FindButton(input::kLeft, true, 1)->clicks, 2);

  // The desktop moves and resizes the window: the layer is told, and clicks follow.
  Recorded().clear();
  ASSERT_EQ(Xdotool({"search", "--name", "^sdlhost-click$", "windowmove", "500", "400",
                     "windowsize", "150", "90"}),
            0);
  auto moved_to_final = [&] {
    for (const InputEvent& e : Recorded()) {
      if (e.kind == InputEvent::Moved && e.surface == id && e.x == 500 && e.y == 400 &&
          e.w == 150 && e.h == 90) {
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(PumpUntil(m_host, moved_to_final));
  EXPECT_EQ(m_host->framebuffer(id).width, 150);
  EXPECT_EQ(m_host->framebuffer(id).height, 90);
  Recorded().clear();
  ASSERT_EQ(Xdotool({"mousemove", "640", "480", "click", "1"}), 0);
  ASSERT_TRUE(PumpUntil(m_host, [] { return FindButton(input::kLeft, false) != nullptr; }));
  EXPECT_EQ(FindButton(input::kLeft, true)->x, 640);
  EXPECT_EQ(FindButton(input::kLeft, true)->y, 480);

  // Pixels presented after the resize land in the resized window.
  Fill(id, {0, 0, 150, 90}, kRed);
  const RECT all{0, 0, 150, 90};
  m_host->present(id, &all, 1);
  PumpUntilShown(id);
  const auto shot = sdltest::Screenshot(sdltest::Server());
  EXPECT_EQ(PixelAt(shot, 500 + 149, 400 + 89), kRed);
}

struct KeyCase {
  const char* xdotool_name;
  UINT vk;
  unsigned modifiers;
  UINT modifier_vk;  // the modifier key pressed first, or 0
  const char* text;  // the text that reaches the layer
};

const KeyCase kKeys[] = {
    {"a", 'A', 0, 0, "a"},
    {"shift+b", 'B', input::kShift, VK_SHIFT, "B"},
    {"7", '7', 0, 0, "7"},
    {"space", VK_SPACE, 0, 0, " "},
    {"Tab", VK_TAB, 0, 0, ""},
    {"Return", VK_RETURN, 0, 0, ""},
    {"KP_Enter", VK_RETURN, 0, 0, ""},
    {"Escape", VK_ESCAPE, 0, 0, ""},
    {"BackSpace", VK_BACK, 0, 0, ""},
    {"F1", VK_F1, 0, 0, ""},
    {"F10", VK_F10, 0, 0, ""},
    {"F12", VK_F1 + 11, 0, 0, ""},
    {"Home", VK_HOME, 0, 0, ""},
    {"End", VK_END, 0, 0, ""},
    {"Prior", VK_PRIOR, 0, 0, ""},
    {"Next", VK_NEXT, 0, 0, ""},
    {"Insert", VK_INSERT, 0, 0, ""},
    {"Delete", VK_DELETE, 0, 0, ""},
    {"Left", VK_LEFT, 0, 0, ""},
    {"Up", VK_UP, 0, 0, ""},
    {"Right", VK_RIGHT, 0, 0, ""},
    {"Down", VK_DOWN, 0, 0, ""},
    {"ctrl+c", 'C', input::kControl, VK_CONTROL, ""},
    // Alt+letter: the key with Alt, and no typed text (the layer makes WM_SYSCHAR).
    {"alt+f", 'F', input::kAlt, VK_MENU, ""},
    {"alt+shift+x", 'X', input::kAlt | input::kShift, VK_MENU, ""},
    {"Alt_R+g", 'G', input::kAlt, VK_MENU, ""},
};

TEST_F(SdlHost, KeysBecomeVirtualKeysModifiersAndText) {
  const SurfaceId id = Shown(50, 50, 100, 100, "sdlhost-keys", host::kSurfaceDecorated);
  ASSERT_EQ(Xdotool({"search", "--name", "^sdlhost-keys$", "windowfocus", "--sync"}), 0);
  ASSERT_TRUE(PumpUntil(m_host, [&] { return sdltest::HaveRecorded(InputEvent::Focus, id); }));

  for (const KeyCase& c : kKeys) {
    SCOPED_TRACE(c.xdotool_name);
    Recorded().clear();
    ASSERT_EQ(Xdotool({"key", c.xdotool_name}), 0);
    auto released = [&] {
      for (const InputEvent& e : Recorded()) {
        if (e.kind == InputEvent::Key && e.vk == c.vk && !e.down) return true;
      }
      return false;
    };
    ASSERT_TRUE(PumpUntil(m_host, released));
    std::string text;
    bool modifier_first = c.modifier_vk == 0;
    const InputEvent* press = nullptr;
    for (const InputEvent& e : Recorded()) {
      if (e.kind == InputEvent::Text) text += e.text;
      if (e.kind != InputEvent::Key || !e.down) continue;
      if (e.vk == c.modifier_vk && !press) modifier_first = true;
      if (e.vk == c.vk && !press) press = &e;
    }
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->modifiers, c.modifiers);
    EXPECT_FALSE(press->repeat);
    EXPECT_TRUE(modifier_first);
    EXPECT_EQ(text, c.text);
  }
}

// The desktop's own shortcuts (Alt+Space for its window menu) grab the keyboard while the
// window keeps its focus; SDL reports nothing of it, so the host tells the layer.
TEST_F(SdlHost, AKeyboardGrabByAnotherClientIsReported) {
  const SurfaceId id = Shown(50, 50, 100, 100, "sdlhost-grab", host::kSurfaceDecorated);
  ASSERT_EQ(Xdotool({"search", "--name", "^sdlhost-grab$", "windowfocus", "--sync"}), 0);
  ASSERT_TRUE(PumpUntil(m_host, [&] { return sdltest::HaveRecorded(InputEvent::Focus, id); }));
  Recorded().clear();
  {
    sdltest::KeyboardGrab grab(sdltest::Server().display());
    ASSERT_TRUE(grab.ok());
    EXPECT_TRUE(PumpUntil(m_host, [] { return sdltest::HaveRecorded(InputEvent::KeyboardTaken); }));
  }
  // Ordinary keys report nothing of the kind.
  Recorded().clear();
  ASSERT_EQ(Xdotool({"key", "a"}), 0);
  ASSERT_TRUE(PumpUntil(m_host, [] { return sdltest::HaveRecorded(InputEvent::Key); }));
  EXPECT_FALSE(sdltest::HaveRecorded(InputEvent::KeyboardTaken));
}

// AltGr (reported as right Alt) composes characters such as "@" on European layouts: that
// is typed text, not an Alt combination, so it reaches the layer without Alt (WM_CHAR,
// never WM_SYSCHAR, which would go to the menu bar).
TEST_F(SdlHost, AltGrCharactersAreTypedTextWithoutAlt) {
  if (!sdltest::HaveProgram("setxkbmap")) GTEST_SKIP() << "setxkbmap is needed";
  const SurfaceId id = Shown(50, 50, 100, 100, "sdlhost-altgr", host::kSurfaceDecorated);
  ASSERT_EQ(Xdotool({"search", "--name", "^sdlhost-altgr$", "windowfocus", "--sync"}), 0);
  ASSERT_TRUE(PumpUntil(m_host, [&] { return sdltest::HaveRecorded(InputEvent::Focus, id); }));
  ASSERT_EQ(sdltest::RunWithDisplay(sdltest::Server(), {"setxkbmap", "de"}), 0);
  struct Restore {
    ~Restore() { sdltest::RunWithDisplay(sdltest::Server(), {"setxkbmap", "us"}); }
  } restore;
  auto typed = [](const char* text) {
    return [text] {
      for (const InputEvent& e : Recorded())
        if (e.kind == InputEvent::Text && e.text == text) return true;
      return false;
    };
  };
  Recorded().clear();
  ASSERT_EQ(Xdotool({"key", "ISO_Level3_Shift+q"}), 0);
  ASSERT_TRUE(PumpUntil(m_host, typed("@")));
  for (const InputEvent& e : Recorded()) {
    if (e.kind == InputEvent::Text) {
      EXPECT_EQ(e.modifiers & input::kAlt, 0u) << e.text;
    }
  }
}

TEST_F(SdlHost, ClipboardAndScreenSize) {
  char buffer[16] = "unchanged";
  EXPECT_FALSE(m_host->get_clipboard_text(buffer, sizeof buffer));

  m_host->set_clipboard_text("Stereo \xC3\xA9t\xC3\xA9");  // "Stereo été"
  ASSERT_TRUE(m_host->get_clipboard_text(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "Stereo \xC3\xA9t\xC3\xA9");
  // A buffer too small is filled up to a whole character, never half of one.
  char small[9];
  ASSERT_TRUE(m_host->get_clipboard_text(small, sizeof small));
  EXPECT_STREQ(small, "Stereo ");

  int w = 0, h = 0;
  m_host->screen_size(&w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
}

// The beep is the server's bell, rung for one of the program's windows: no audio device
// is opened (a sound server started for a beep leaves its files in the user's folders).
TEST_F(SdlHost, BeepRingsTheServersBellForTheProgramsWindow) {
  sdltest::BellWatcher watcher(sdltest::Server().display());
  ASSERT_TRUE(watcher.ok()) << "no keyboard extension on the test server";
  unsigned long window = 0;
  // With no window there is nothing to ring for, and nothing breaks.
  m_host->beep(0);
  EXPECT_EQ(watcher.Bells(1, std::chrono::milliseconds(200), &window), 0);

  const SurfaceId id = Shown(40, 40, 120, 80, "bell", host::kSurfaceDecorated);
  m_host->beep(0);
  m_host->beep(0);
  EXPECT_EQ(watcher.Bells(2, std::chrono::seconds(5), &window), 2);
  EXPECT_EQ(window, host::detail::SdlNativeWindow(id));
  EXPECT_EQ(watcher.Bells(1, std::chrono::milliseconds(200), &window), 0) << "one per beep";
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// A message refused for a window just destroyed (SDL's wake-up for a drop-down menu that
// closed) is no news; another refused request still is, once.
TEST_F(SdlHost, RefusedWakeUpForAGoneWindowIsNotReported) {
  const std::string& display = sdltest::Server().display();
  const int errors = host::x11::ErrorCount();
  ::testing::internal::CaptureStderr();
  sdltest::RequestOnGoneWindow(display, sdltest::GoneWindowRequest::SendEvent);
  EXPECT_EQ(host::x11::ErrorCount(), errors + 1) << "the server refused it";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  ::testing::internal::CaptureStderr();
  sdltest::RequestOnGoneWindow(display, sdltest::GoneWindowRequest::Map);
  EXPECT_EQ(host::x11::ErrorCount(), errors + 2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("the X server refused a request"),
            std::string::npos);
}

TEST(SdlHostStart, NoDisplayIsAClearFailure) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* display;  // null: unset
    const char* message;
  } cases[] = {
      {nullptr, "sterex: cannot open the display \\(DISPLAY is not set\\): .+"},
      {":4093", "sterex: cannot open the display \":4093\": .+"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          if (c.display) {
            setenv("DISPLAY", c.display, 1);
          } else {
            unsetenv("DISPLAY");
          }
          std::exit(host::sdl_host() == nullptr ? 3 : 0);
        },
        ::testing::ExitedWithCode(3), c.message);
  }
}

}  // namespace
