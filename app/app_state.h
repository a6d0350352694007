// AppState: the program's one global state record, owned by the main window for the life
// of the process. The image slots hold a packed DIB or null; a slot's holder releases the
// old image with DibFree before the slot takes a new one.
#pragma once

#include <cstdint>

#include "image/dib.h"
#include "platform/types.h"

struct AppStateRecord {
  w16::HINSTANCE Instance = 0;  // menus, dialogs and procedure instances come from it
  PackedDib Pattern = nullptr;  // the pattern tile, 8 bits per pixel, 256 colours
  PackedDib Surface = nullptr;  // the input surface, one height value per pixel
  PackedDib Picture = nullptr;  // the output picture
  std::int16_t Computing = 0;   // nonzero while "&Go!" runs
  w16::HMENU StopMenu = 0;      // the menu shown while computing
  w16::HMENU SystemMenu = 0;    // the main window's own copy of its system menu
  // The open-file dialog's record joins these once the common dialogs exist; its two
  // buffers are here already.
  char FileName[80] = {};   // full path, given in and returned
  char FileTitle[14] = {};  // the chosen file's name without its directory
};

inline AppStateRecord AppState;
