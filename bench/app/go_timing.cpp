// sterex-go-timing: the time from "&Go!" to its beep in the window program, in-process
// on the host STEREX_HOST names (headless, or the SDL2 host on a display), and the peak
// resident memory. The program starts as it does for a user, with the shipped pattern
// and a generated surface (or a depth map read as "&Open Surface..." reads it, whose
// reading time is printed too), and the settings given here.
//   sterex-go-timing [--cols N] [--rows N] [--window W H] [--function ID | --surface FILE]
//                    [--pixel-size MM] [--runs N]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/image_files.h"
#include "app/main_window.h"
#include "app/settings/scene_settings.h"
#include "app/startup.h"
#include "app/state/app_state.h"
#include "image/dibfile.h"
#include "platform/host/host.h"
#include "platform/kernel/data_dirs.h"
#include "platform/startup/startup.h"
#include "platform/user/user.h"
#include "resources/command_ids.h"
#include "resources/program_resources.h"
#include "surface/generate_surface.h"

using namespace w16;

namespace {

void Pump() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int cols = 800, rows = 600, windowW = 0, windowH = 0, function = 201, runs = 3;
  const char* surfaceFile = nullptr;
  float pixelSize = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--cols" && i + 1 < argc)
      cols = std::atoi(argv[++i]);
    else if (a == "--rows" && i + 1 < argc)
      rows = std::atoi(argv[++i]);
    else if (a == "--function" && i + 1 < argc)
      function = std::atoi(argv[++i]);
    else if (a == "--surface" && i + 1 < argc)
      surfaceFile = argv[++i];
    else if (a == "--pixel-size" && i + 1 < argc)
      pixelSize = static_cast<float>(std::atof(argv[++i]));
    else if (a == "--runs" && i + 1 < argc)
      runs = std::atoi(argv[++i]);
    else if (a == "--window" && i + 2 < argc) {
      windowW = std::atoi(argv[++i]);
      windowH = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: %s [--cols N] [--rows N] [--window W H] [--function ID | --surface "
                   "FILE] [--pixel-size MM] [--runs N]\n",
                   argv[0]);
      return 2;
    }
  }
  if (!host::SelectHost(nullptr)) return 1;
  RegisterProgramResources();
  const HWND window = StartSterex(kProgramInstance, 0, SW_SHOWNORMAL);
  if (!window || !AppState.Pattern) {
    std::fprintf(stderr, "sterex-go-timing: the program did not start with its pattern\n");
    return 1;
  }
  SceneSettings.Cols = static_cast<std::int16_t>(cols);
  SceneSettings.Rows = static_cast<std::int16_t>(rows);
  if (windowW > 0)
    SetWindowPos(window, HWND_TOP, 0, 0, windowW, windowH, SWP_NOMOVE);
  else
    SendMessage(window, WM_COMMAND, IDM_ADJUSTWINDOW, 0);
  if (pixelSize > 0) SceneSettings.PixelSize = pixelSize;
  if (surfaceFile != nullptr) {
    const auto start = std::chrono::steady_clock::now();
    SurfaceImage surface;
    ImageRefusal refusal;
    if (!ReadSurfaceImage(surfaceFile, surface, refusal)) {
      std::fprintf(stderr, "sterex-go-timing: %s: %s\n", surfaceFile, refusal.Text().c_str());
      return 1;
    }
    std::printf("surface read in %.4f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    AppState.Surface = surface.dib;
    AppState.SurfaceLevels = std::move(surface.levels);
  } else {
    AppState.Surface = DibCreate(nullptr, 640, 480);
    GenerateSurface(window, static_cast<std::int16_t>(function));
  }
  UpdateGoItem(window);
  Pump();

  double best = 1e30;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    // "&Go!" runs to its beep inside the command.
    SendMessage(window, WM_COMMAND, IDM_GO, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds < best) best = seconds;
    Pump();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  RECT client;
  GetClientRect(window, &client);
  std::printf(
      "%s host, %d x %d picture in a %d x %d client area: best of %d %.4f s, peak RSS %.1f MiB\n",
      host::current_host()->name, cols, rows, client.right, client.bottom, runs, best,
      usage.ru_maxrss / 1024.0);
  DestroyWindow(window);
  Pump();
  return 0;
}
