// w16demo: small programs on the platform layer for trying a host by hand, and for the
// end-to-end tests.
//
//   w16demo           a window that draws text and lines, puts a red cross at every left
//                     click, counts the clicks, shows what was typed; Escape or Close ends
//   w16demo menus     a menu bar laid out like the program's (popups, a command on the
//                     bar, a popup at the right end, greyed items, a system menu with
//                     Close greyed on demand); every command chosen is printed on stdout
//   w16demo dialogs   a main window whose menu opens a dialog with every standard control
//                     and the message boxes; the dialog opens at start
//
// The host is the SDL2 one unless STEREX_HOST names another.
#include <cstdio>
#include <cstring>

#include "demo_window.h"
#include "platform/host/host.h"

int main(int argc, char** argv) {
  int (*run)() = nullptr;
  if (argc == 1) {
    run = RunDrawingDemo;
  } else if (argc == 2 && std::strcmp(argv[1], "menus") == 0) {
    run = RunMenuDemo;
  } else if (argc == 2 && std::strcmp(argv[1], "dialogs") == 0) {
    run = RunDialogDemo;
  } else {
    std::fprintf(stderr, "usage: w16demo [menus | dialogs]\n");
    return 2;
  }
  if (!w16::host::SelectHost(nullptr)) return 1;
  return run();
}
