// Host choice, cursors and icons, beeps, and screenshots.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/platform/user/user_fixture.h"

namespace user_test {
namespace {

namespace wt = w16::testing;

class UserHost : public UserFixture {};

TEST_F(UserHost, SelectHostHonoursTheSettingAndRefusesUnknownHosts) {
  // Kept so that the last line can put the same host back, whatever the calls between leave
  // current.
  const host::Host* before = host::current_host();
  // The final 1 makes setenv overwrite a value the environment may already hold, so the result
  // does not depend on how the tests were started.
  setenv("STEREX_HOST", "headless", 1);
  EXPECT_EQ(host::SelectHost(nullptr), host::headless_host());
  EXPECT_EQ(host::SelectHost("sdl"), host::headless_host()) << "the setting wins";
  // An unknown name gives null and a message on stderr. There is no quiet fall back to another
  // host.
  setenv("STEREX_HOST", "nonsense", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(host::SelectHost(nullptr), nullptr);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("unknown host"), std::string::npos);
  // With the variable gone the argument decides. The removal also keeps the nonsense value from
  // reaching later tests in this process.
  unsetenv("STEREX_HOST");
  EXPECT_EQ(host::SelectHost("headless"), host::headless_host());
  host::set_current_host(before);
}

TEST_F(UserHost, IconsRegisteredByNameAndStandardOnes) {
  std::uint32_t px[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
  HICON icon = RegisterIconResource("STEREX", IconImage{2, 2, px});
  ASSERT_NE(icon, 0);
  // Registered as "STEREX" and loaded as "Sterex": icon names, too, match without regard to case.
  EXPECT_EQ(LoadIcon(kInstance, "Sterex"), icon);
  const IconImage* image = GetIconImage(icon);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixels[2], 0xFFFF0000u);
  EXPECT_EQ(LoadIcon(kInstance, "missing"), 0);
  HICON hand = LoadIcon(0, IDI_HAND);
  EXPECT_NE(hand, 0);
  // A standard icon is known by its number, 32513 for IDI_HAND, and has no pixel image, so code
  // that draws icons must be ready for null from GetIconImage.
  EXPECT_EQ(StandardIconId(hand), 32513);
  EXPECT_EQ(GetIconImage(hand), nullptr);
  // A width of zero is refused with a null handle, although the pixel pointer is good.
  EXPECT_EQ(RegisterIconResource("bad", IconImage{0, 2, px}), 0);
}

TEST_F(UserHost, InputForSurfacesThatAreGoneIsIgnored) {
  ASSERT_NE(RegisterTestClass("Test"), 0);
  HWND w = Popup(0, 0, 40, 30);
  ASSERT_NE(w, 0);
  // The only window here is the popup just made, and 99 is not its surface. Late host events like
  // these must be dropped without touching the live window.
  input::FocusChanged(99, true);
  input::CloseRequest(99);
  wt::RunUntilIdle();
  EXPECT_TRUE(IsWindow(w));
}

TEST_F(UserHost, BeepsReachTheHost) {
  MessageBeep(MB_ICONEXCLAMATION);
  EXPECT_EQ(host::headless::BeepCount(), 1);
  EXPECT_EQ(host::headless::LastBeep(), MB_ICONEXCLAMATION);
}

TEST_F(UserHost, ScreenshotsAreWrittenAsPng) {
  ASSERT_NE(RegisterTestClass("Test", 0, 0, GetStockObject(WHITE_BRUSH)), 0);
  HWND w = Popup(10, 10, 40, 30);
  wt::RunUntilIdle();
  // The shared temporary folder may hold another run's files: names of this process only.
  const std::string dir = ::testing::TempDir() + "user_host_" + std::to_string(getpid()) + "_";
  std::string screen = dir + "screen.png", window = dir + "window.png";
  ASSERT_TRUE(wt::SaveScreenshot(screen));
  ASSERT_TRUE(wt::SaveWindowShot(w, window));
  for (const std::string& path : {screen, window}) {
    std::ifstream f(path, std::ios::binary);
    char sig[8] = {};
    // A PNG file starts with one byte above the ASCII range and then the letters P, N, G, hence
    // the three characters from index 1. The buffer starts zeroed, so an empty file fails the
    // comparison.
    f.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG") << path;
    std::remove(path.c_str());
  }
  EXPECT_FALSE(wt::SaveWindowShot(0, window));
}

}  // namespace
}  // namespace user_test
