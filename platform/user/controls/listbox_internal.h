// How a combo box and its drop-down list box talk. Internal to the layer.
#pragma once

#include "platform/types.h"
#include "platform/user/user.h"

namespace w16::detail {

// lpCreateParams of a drop-down list: the combo box it belongs to. Such a list sends its
// notifications to the combo box, asks the combo box's parent for colours and owner
// drawing (as ODT_COMBOBOX, with the combo box's id), and does not size itself.
struct DropDownParams {
  HWND combo = 0;
};

// Private messages between the two (above the range of the public LB_ and CB_ ones).
// List -> combo: the user ended the drop-down; wParam TRUE takes the highlighted item,
// FALSE cancels.
constexpr UINT kComboDropDownEnd = WM_USER + 0x3F00;
// Combo -> list: start following the mouse (the list takes the capture).
constexpr UINT kDropDownTrack = WM_USER + 0x3F01;

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace w16::detail
