// controls_gallery: shows the program's own controls on a real host.
//
//   controls_gallery              a dialog with TrStatic labels and frames in every style
//                                 the program's templates use and Meters at telling
//                                 positions; Escape or Close ends it.
//   controls_gallery --progress MS
//                                 the progress dialog "MeterDlg" over a main window, its
//                                 Meter moved through 480 rows with MS milliseconds of
//                                 busy work per row and no message dispatched (as the
//                                 surface generator does), then a real GenerateSurface;
//                                 ends by itself.
//
// The host is the SDL2 one unless STEREX_HOST names another.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/state/app_state.h"
#include "controls/meter.h"
#include "controls/trstatic.h"
#include "dialogs/dialog_colour.h"
#include "dialogs/meter_dialog.h"
#include "image/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/host/host.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialogs.h"
#include "resources/program_resources.h"
#include "surface/generate_surface.h"

using namespace w16;

namespace {

constexpr HINSTANCE kInstance = 1;

struct MeterSample {
  int id;
  WORD range;
  WORD pos;
  const char* label;
};

// Meter 301 keeps its defaults.
constexpr MeterSample kMeters[] = {
    {302, 100, 0, "0 of 100"},     {303, 3, 1, "1 of 3"},         {304, 700, 699, "699 of 700"},
    {305, 100, 100, "100 of 100"}, {306, 100, 150, "150 of 100"}, {307, 0, 5, "range 0"},
};

DialogItem Label(DWORD style, int x, int y, int cx, int cy, const char* text, int id = -1) {
  return DialogItem{"TrStatic", id, style, x, y, cx, cy, text};
}

DialogTemplate GalleryTemplate() {
  DialogTemplate t;
  t.name = "GALLERY";
  t.caption = "Controls gallery";
  t.x = 20;
  t.y = 20;
  t.cx = 240;
  t.cy = 214;
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.fontName = "MS Sans Serif";
  t.pointSize = 8;
  auto& c = t.controls;
  c.push_back(Label(0x50820000, 4, 4, 232, 88, ""));  // group frame
  c.push_back(Label(0x50820101, 4, 4, 232, 12, "Scene"));
  c.push_back(Label(0x50020000, 10, 22, 40, 10, "Rows:"));
  c.push_back(Label(0x50020001, 52, 22, 60, 10, "centred"));
  c.push_back(Label(0x50020002, 114, 22, 116, 10, "Use avg. value as a bias:"));
  c.push_back(Label(0x50020080, 10, 36, 60, 10, "File &Name:"));
  c.push_back(Label(0x40020000, 80, 36, 50, 10, "&Read Only"));  // never shown
  c.push_back(DialogItem{"edit", 110, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 72, 35, 100,
                         12, "the next field"});
  c.push_back(Label(0x50820001, 10, 52, 220, 12, "A hint line in a sunken frame"));
  c.push_back(Label(0x50800301, 10, 70, 220, 12, "Sterex product line (takes the mouse)", 333));
  c.push_back(Label(0x50820101, 4, 98, 232, 12, "Meter"));
  const int top = 116;
  c.push_back(DialogItem{"Meter", 301, 0x50800000, 84, top, 100, 12, ""});
  c.push_back(Label(0x50020000, 10, top + 2, 70, 10, "untouched"));
  int y = top + 14;
  for (const MeterSample& m : kMeters) {
    c.push_back(DialogItem{"Meter", m.id, 0x50800000, 84, y, 100, 12, ""});
    c.push_back(Label(0x50020000, 10, y + 2, 70, 10, m.label));
    y += 14;
  }
  return t;
}

BOOL GalleryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      for (const MeterSample& m : kMeters) {
        MeterSetRange(dialog, m.id, m.range);
        MeterSetPos(dialog, m.id, m.pos);
      }
      return TRUE;
    case WM_CTLCOLOR: {
      const auto l = static_cast<std::uintptr_t>(lParam);
      return static_cast<BOOL>(DialogCtlColor(dialog, wParam, LOWORD(l), HIWORD(l)));
    }
    case WM_COMMAND:
      if (wParam == IDCANCEL) {
        DestroyWindow(dialog);
        PostQuitMessage(0);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

int RunGallery() {
  RegisterDialogTemplate(GalleryTemplate());
  HWND dialog = CreateDialog(kInstance, "Gallery", 0, GalleryProc);
  if (!dialog) {
    std::fprintf(stderr, "controls_gallery: cannot create the gallery dialog\n");
    return 1;
  }
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0) > 0) {
    if (IsWindow(dialog) && IsDialogMessage(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

// Work that keeps the thread busy without looking at the queue.
void BusyFor(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  volatile unsigned sink = 0;
  while (std::chrono::steady_clock::now() < until) sink = sink + 1;
}

int RunProgress(int msPerRow) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = kInstance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "GalleryMain";
  if (!RegisterClass(&wc)) return 1;
  HWND main = CreateWindow("GalleryMain", "Sterex", WS_OVERLAPPEDWINDOW, 40, 40, 480, 320, 0, 0,
                           kInstance, nullptr);
  if (!main) return 1;
  ShowWindow(main, SW_SHOWNORMAL);
  UpdateWindow(main);

  // The progress dialog as the generator makes it, moved as slowly as asked.
  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(METERDLGPROC), kInstance);
  HWND progress = CreateDialog(kInstance, "MeterDlg", main, reinterpret_cast<DialogProc>(proc));
  if (!progress) {
    std::fprintf(stderr, "controls_gallery: cannot create the progress dialog\n");
    return 1;
  }
  MeterSetRange(progress, kProgressMeterId, 480);
  for (WORD row = 0; row < 480; ++row) {
    MeterSetPos(progress, kProgressMeterId, row);
    BusyFor(msPerRow);
  }
  DestroyWindow(progress);
  FreeProcInstance(proc);

  // And the real thing, once.
  AppState.Instance = kInstance;
  AppState.Surface = DibCreate(nullptr, 640, 480);
  if (AppState.Surface) GenerateSurface(main, 201);
  const int centre = AppState.Surface ? DibGetPixel(AppState.Surface, 0, 0) : -1;
  DibFree(AppState.Surface);
  AppState.Surface = nullptr;
  std::printf("controls_gallery: generated surface, centre value %d\n", centre);
  DestroyWindow(main);
  return centre == 250 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The SDL2 host unless STEREX_HOST names another.
  if (!host::SelectHost(nullptr)) return 1;
  if (!RegisterMeterClass(kInstance) || !RegisterTrStaticClass(kInstance)) {
    std::fprintf(stderr, "controls_gallery: cannot register the control classes\n");
    return 1;
  }
  RegisterProgramResources();
  if (argc == 3 && std::strcmp(argv[1], "--progress") == 0) return RunProgress(std::atoi(argv[2]));
  if (argc != 1) {
    std::fprintf(stderr, "usage: controls_gallery [--progress MS_PER_ROW]\n");
    return 2;
  }
  return RunGallery();
}
