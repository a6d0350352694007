/*
 * Runs the real program inside a test and keeps each test apart from the next. SetUp builds a
 * private folder and resets the global state, Start opens the main window and puts HookProc in
 * front of its procedure, and the script installed by SetUp deals with message boxes whenever a
 * loop waits. The hook reaches the test's callback through file-level globals, so one fixture at a
 * time can be live. TearDown undoes this in an order that matters.
 */
#include "tests/app/app_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "app/main_window.h"
#include "app/startup.h"
#include "image/dibfile.h"
#include "platform/kernel/data_dirs.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "render/batch_driver.h"
#include "render/picture_rows.h"
#include "resources/command_ids.h"
#include "resources/program_resources.h"
#include "surface/generate_surface.h"

namespace app_test {

namespace {

WindowProc g_mainProc = nullptr;
std::function<void(int)>* g_onPaint = nullptr;
int g_paints = 0;

// Numbers the repaints of a computation from 1 and calls the callback after the real procedure has
// painted. Repaints are counted only while a callback is set.
LRESULT HookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && wParam == IDM_GO) g_paints = 0;
  if (message == WM_PAINT && AppState.Computing && g_onPaint && *g_onPaint) {
    const LRESULT result = CallWindowProc(g_mainProc, hwnd, message, wParam, lParam);
    (*g_onPaint)(++g_paints);
    return result;
  }
  return CallWindowProc(g_mainProc, hwnd, message, wParam, lParam);
}

// Nulls each slot after freeing it, so SetUp and TearDown can both call this without a double
// free.
void FreeImages() {
  for (PackedDib* slot : {&AppState.Pattern, &AppState.Surface, &AppState.Picture}) {
    if (*slot) DibFree(*slot);
    *slot = nullptr;
  }
}

}  // namespace

HWND OpenMessageBox() {
  for (HWND w = GetTopWindow(0); w; w = GetWindow(w, GW_HWNDNEXT))
    if (detail::message_box_facts(w, nullptr)) return w;
  return 0;
}

void SterexTest::SetUp() {
  wt::ResetLayer();
  std::string templ = (fs::path(::testing::TempDir()) / "sterex-app-XXXXXX").string();
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  dir = templ;
  fs::create_directories(dir / "cwd");
  fs::create_directories(dir / "config");
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  oldCwd_ = fs::current_path();
  fs::current_path(dir / "cwd");
  RegisterProgramResources();
  // The old images have to go before AppState is reset, which overwrites the handles needed to
  // free them.
  FreeImages();
  AppState = AppStateRecord{};
  SceneSettings = SceneSettingsRecord{};
  g_onPaint = &onComputingPaint;
  g_paints = 0;
  boxes.clear();
  answers.clear();

  wt::SetScript([this] {
    if (HWND box = OpenMessageBox()) {
      detail::MessageBoxFacts f;
      detail::message_box_facts(box, &f);
      boxes.push_back(
          SeenBox{f.owner, f.text, f.caption, f.type, FindWindow(kMainClassName, nullptr) != 0});
      if (!answers.empty()) {
        // Copied and popped before the call, so the answer can change the queue while it runs.
        auto answer = answers.front();
        answers.pop_front();
        answer(box);
      } else {
        wt::PressKey(VK_RETURN);
      }
      return true;
    }
    return otherwise ? otherwise() : false;
  });
}

void SterexTest::TearDown() {
  if (window && IsWindow(window)) DestroyWindow(window);
  wt::SetScript(nullptr);
  wt::ResetLayer();
  FreeImages();
  g_onPaint = nullptr;
  // The folder is left before it is deleted, or the process would keep a removed working
  // directory.
  fs::current_path(oldCwd_);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

void SterexTest::WriteSettings(const std::string& text) {
  fs::create_directories(dir / "config" / "sterex");
  std::ofstream(dir / "config" / "sterex" / "STEREX.INI") << text;
}

std::string SterexTest::ReadSettings() const {
  std::ifstream in(dir / "config" / "sterex" / "STEREX.INI");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `extra` lands while [Output] is still the open section, so keys of another section need their
// own header, and the text has to end with a newline.
std::string SterexTest::SmallScene(const std::string& extra) {
  return "[Output]\nCols=160\nRows=24\nDefaultPattern=/nonexistent/none.bmp\n" + extra +
         "[Scene]\nEyeDistance=20\n";
}

HWND SterexTest::Start(int show, HINSTANCE previous) {
  window = StartSterex(kInstance, previous, show);
  if (window) {
    // Hooked after start-up, so HookProc sees nothing of what StartSterex itself dispatches.
    g_mainProc = reinterpret_cast<WindowProc>(GetWindowLongPtr(window, GWL_WNDPROC));
    SetWindowLongPtr(window, GWL_WNDPROC, reinterpret_cast<LPARAM>(&HookProc));
  }
  wt::RunUntilIdle();
  return window;
}

void SterexTest::Command(UINT id) {
  PostMessage(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
  wt::RunUntilIdle();
}

void SterexTest::MakeSurface(int id) {
  if (AppState.Surface) DibFree(AppState.Surface);
  AppState.Surface = DibCreate(nullptr, 640, 480);
  ASSERT_NE(AppState.Surface, nullptr);
  GenerateSurface(window, static_cast<std::int16_t>(id));
  // The menu command is bypassed here, so the state of "&Go!" is refreshed by hand.
  UpdateGoItem(window);
  wt::RunUntilIdle();
}

void SterexTest::LoadShippedPattern() {
  const std::string path = find_data_file("default.BMP");
  ASSERT_FALSE(path.empty());
  if (AppState.Pattern) DibFree(AppState.Pattern);
  AppState.Pattern = DibReadFile(path.c_str());
  ASSERT_NE(AppState.Pattern, nullptr);
  UpdateGoItem(window);
}

UINT SterexTest::ItemState(UINT id) const {
  return GetMenuState(GetMenu(window), id, MF_BYCOMMAND);
}

std::vector<BYTE> SterexTest::PictureBytes() const {
  const PackedDib p = AppState.Picture;
  if (!p) return {};
  return std::vector<BYTE>(DibBits(p), DibBits(p) + DibRowBytes(p) * DibHeight(p));
}

std::vector<BYTE> SterexTest::ReferencePicture() const {
  // Renders into a picture of its own and leaves AppState.Picture alone. RenderSetup has to
  // succeed first, because RenderRowsOnThreads is given no images and works from the state already
  // set up.
  PackedDib picture = DibCreate(AppState.Pattern, SceneSettings.Cols, SceneSettings.Rows);
  std::vector<BYTE> bytes;
  if (RenderSetup(AppState.Pattern, AppState.Surface, picture) == RenderRefusal::None &&
      RenderRowsOnThreads(1).refusal == RenderRefusal::None)
    bytes.assign(DibBits(picture), DibBits(picture) + DibRowBytes(picture) * DibHeight(picture));
  DibFree(picture);
  return bytes;
}

}  // namespace app_test
