// How a combo box and its drop-down list box talk. Internal to the layer.
#pragma once

#include "platform/types.h"
#include "platform/user/user.h"

namespace w16::detail {

// A combo box keeps its items in a hidden child list box, its store, and shows them in a
// popup list box, its view, made at the size it needs each time the list opens (a popup
// surface is never resized while shown). Both get these as lpCreateParams; both ask the
// combo box's parent for colours and owner drawing (as ODT_COMBOBOX, with the combo box's
// id) and never size themselves. The view shares the store's items and notifies the combo
// box.
struct DropDownParams {
  HWND combo = 0;
  HWND store = 0;  // for the view: the store whose items it shows
};

// Private messages between the two (above the range of the public LB_ and CB_ ones).
// View -> combo: the user ended the drop-down; wParam TRUE takes the highlighted item,
// FALSE cancels. The combo box destroys the view before this returns.
constexpr UINT kComboDropDownEnd = WM_USER + 0x3F00;
// Combo -> view: start following the mouse (the view takes the capture).
constexpr UINT kDropDownTrack = WM_USER + 0x3F01;

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace w16::detail
