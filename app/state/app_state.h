// AppState: the program's one global state record, owned by the main window for the life
// of the process. The image slots hold a packed DIB or null; a slot's holder releases the
// old image with DibFree before the slot takes a new one.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "image/dib.h"
#include "platform/commdlg/commdlg.h"
#include "platform/types.h"

// A path of the platform's full length, and a whole file name, with their terminating zero.
inline constexpr int kPathBufferSize = PATH_MAX;
inline constexpr int kFileTitleSize = NAME_MAX + 1;

struct AppStateRecord {
  w16::HINSTANCE Instance = 0;  // menus, dialogs and procedure instances come from it
  PackedDib Pattern = nullptr;  // the pattern tile, 8 bits per pixel, 256 colours
  PackedDib Surface = nullptr;  // the input surface, one height value per pixel
  // A 16-bit surface's levels, rows bottom first, which the picture is computed from
  // (Surface then holds the nearest 8-bit levels); empty for an 8-bit surface. Whoever
  // replaces Surface sets or clears it.
  std::vector<std::uint16_t> SurfaceLevels;
  // The opened surface's file name without its folder, which the save dialog's proposal is
  // made from; empty for a generated surface.
  std::string SurfaceTitle;
  PackedDib Picture = nullptr;          // the output picture
  std::int16_t Computing = 0;           // nonzero while "&Go!" runs
  w16::HMENU StopMenu = 0;              // the menu shown while computing
  w16::HMENU SystemMenu = 0;            // the main window's own copy of its system menu
  w16::OPENFILENAME FileDialog;         // the file dialogs' record, prepared at WM_CREATE
  char FileName[kPathBufferSize] = {};  // full path, given in and returned
  char FileTitle[kFileTitleSize] = {};  // the chosen file's name without its directory
};

inline AppStateRecord AppState;
