#include "render/render_picture.h"

#include <cstdint>
#include <vector>

#include "app/settings/scene_settings.h"
#include "app/state/app_state.h"
#include "app/state/poll_abort.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"
#include "render/picture_rows.h"

using namespace w16;

namespace {

// The surface at its full precision: its 16-bit levels when it has them.
RenderRefusal RenderSetupForSurface() {
  const std::vector<std::uint16_t>& levels = AppState.SurfaceLevels;
  const BYTE* surface = AppState.Surface;
  if (surface == nullptr ||
      levels.size() != std::size_t{DibWidth(surface)} * std::size_t{DibHeight(surface)})
    return RenderSetup(AppState.Pattern, surface, AppState.Picture);
  const DeepSurface deep{DibWidth(surface), DibHeight(surface), levels.data(), DibWidth(surface)};
  return RenderSetupDeep(AppState.Pattern, deep, AppState.Picture);
}

void ShowRefusal(HWND window, RenderRefusal refusal) {
  MessageBox(window, RenderRefusalMessage(refusal).c_str(), "Error", MB_ICONHAND);
}

}  // namespace

void RenderPicture(HWND window) {
  RenderRefusal refusal = RenderSetupForSurface();
  // A scene that leaves no row a strip to repeat (a surface on the picture plane, say)
  // still makes its picture here: the user sees it is blank and nothing is lost. The set-up
  // is complete when it says so.
  if (refusal == RenderRefusal::NoPatternStrip) refusal = RenderRefusal::None;
  if (refusal != RenderRefusal::None) {
    ShowRefusal(window, refusal);
    return;
  }
  for (std::int16_t row = static_cast<std::int16_t>(SceneSettings.Rows - 1); row >= 0; --row) {
    std::int16_t c0 = 0;
    refusal = RenderRowStrip(row, c0);
    if (refusal != RenderRefusal::None) {
      ShowRefusal(window, refusal);
      return;
    }
    // Between the strip and the rest, as the row's first separation is known: a stop
    // leaves this row with its strip only.
    if (PollAbort(window)) return;
    RenderRowRest(row, c0);
    // The whole picture is redrawn at once, before the next row starts.
    InvalidateRect(window, nullptr, FALSE);
    SendMessage(window, WM_PAINT, 0, 0);
  }
}
