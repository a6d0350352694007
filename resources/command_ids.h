// The command ids of the program's menus, as WM_COMMAND carries them to the main window.
#pragma once

#include "platform/types.h"

enum SterexCommand : w16::UINT {
  IDM_OPENSURFACE = 10,
  IDM_LOADPATTERN = 11,
  IDM_GO = 12,
  IDM_SAVEOUTPUT = 13,
  IDM_ADJUSTWINDOW = 15,
  IDM_SETTINGS = 16,
  IDM_EXIT = 17,
  IDM_HELP = 18,
  IDM_ABOUT = 19,
  IDM_STOP = 20,
  IDM_GENERATESURFACE = 21,
};
