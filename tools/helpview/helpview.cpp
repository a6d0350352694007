// helpview FILE [KEYWORD]: opens the help file at its index, or at the topic of the
// keyword, and runs until the help window is closed. The host is the SDL2 one unless
// STEREX_HOST names another.
#include <cstdint>
#include <cstdio>

#include "platform/help/help.h"
#include "platform/help/help_viewer.h"
#include "platform/host/host.h"
#include "platform/user/user.h"

using namespace w16;

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: helpview FILE [KEYWORD]\n");
    return 2;
  }
  if (!host::SelectHost(nullptr)) return 1;
  const BOOL shown = argc == 3
                         ? WinHelp(0, argv[1], HELP_KEY, reinterpret_cast<std::uintptr_t>(argv[2]))
                         : WinHelp(0, argv[1], HELP_INDEX, 0);
  const HWND viewer = help::help_viewer_window();
  if (!viewer) return 1;  // WinHelp has said why
  if (!shown) std::fprintf(stderr, "helpview: no topic has the keyword \"%s\"\n", argv[2]);
  MSG msg;
  while (IsWindow(viewer) && GetMessage(&msg, 0, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}
