// The frame every dialog template of the program shares: the 8-point "MS Sans Serif" of
// DS_SETFONT, with the name, caption, place, size, style and controls of its own; and the
// style bits its templates name.
#pragma once

#include <utility>
#include <vector>

#include "controls/trstatic.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/resources.h"

// A modal dialog with a caption; the program's dialogs add WS_SYSMENU or WS_VISIBLE.
constexpr w16::DWORD kModalDialog =
    w16::WS_POPUP | w16::WS_CAPTION | w16::DS_MODALFRAME | w16::DS_SETFONT;
// Every control the templates make visible.
constexpr w16::DWORD kChild = w16::WS_CHILD | w16::WS_VISIBLE;
// A TrStatic drawn as a sunken frame around a group of controls.
constexpr w16::DWORD kSunkenFrame = kChild | w16::WS_BORDER | w16::WS_GROUP;

inline w16::DialogTemplate ProgramDialog(const char* name, const char* caption, int x, int y,
                                         int cx, int cy, w16::DWORD style,
                                         std::vector<w16::DialogItem> controls) {
  return w16::DialogTemplate{
      name, caption, x, y, cx, cy, style, "MS Sans Serif", 8, std::move(controls)};
}
