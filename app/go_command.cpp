// "&Go!": the computing mode around the picture generation.
#include <new>

#include "app/commands.h"
#include "app/settings/scene_settings.h"
#include "app/state/app_state.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/menus/menu.h"
#include "platform/user/user.h"
#include "render/render_picture.h"
#include "resources/command_ids.h"

using namespace w16;

void GoCommand(HWND window) {
  const HMENU normalMenu = GetMenu(window);
  AppState.Computing = 1;
  SetMenu(window, AppState.StopMenu);
  EnableMenuItem(AppState.SystemMenu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  DrawMenuBar(window);

  if (AppState.Picture) {
    DibFree(AppState.Picture);
    AppState.Picture = nullptr;
  }
  // Sizes of zero or less make no image; neither does a size there is no memory for.
  if (SceneSettings.Cols > 0 && SceneSettings.Rows > 0)
    AppState.Picture = DibCreate(AppState.Pattern, SceneSettings.Cols, SceneSettings.Rows);
  InvalidateRect(window, nullptr, TRUE);
  if (AppState.Picture) {
    // The render core refuses a set-up it has no memory for; anything else that runs out
    // during the computation ends it here, with the normal mode back, not the program.
    try {
      RenderPicture(window);
    } catch (const std::bad_alloc&) {
      MessageBox(window, "Not enough memory to compute the picture.", "Error", MB_ICONEXCLAMATION);
    }
  } else {
    MessageBox(window, "Cannot create DIB picture.", "Error", MB_ICONEXCLAMATION);
  }

  MessageBeep(0);
  AppState.Computing = 0;
  EnableMenuItem(AppState.SystemMenu, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  SetMenu(window, normalMenu);
  DrawMenuBar(window);
  // A computation that could not make its picture leaves nothing to save.
  EnableMenuItem(GetMenu(window), IDM_SAVEOUTPUT,
                 MF_BYCOMMAND | (AppState.Surface && AppState.Picture ? MF_ENABLED : MF_GRAYED));
}
