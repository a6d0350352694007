#include "surface/generate_surface.h"

#include "app/state/app_state.h"
#include "controls/meter.h"
#include "dialogs/meter_dialog.h"
#include "image/dib.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialogs.h"
#include "surface/surface_functions.h"

using namespace w16;

void GenerateSurface(HWND window, std::int16_t id) {
  PackedDib surface = AppState.Surface;
  if (!surface) return;  // nothing to fill
  // Each row is written at the surface's own width; the rows are counted here.
  const WORD height = DibHeight(surface);

  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(METERDLGPROC), AppState.Instance);
  // Without the dialog the Meter messages go nowhere and the surface is made all the same.
  HWND progress =
      CreateDialog(AppState.Instance, "MeterDlg", window, reinterpret_cast<DialogProc>(proc));
  MeterSetRange(progress, kProgressMeterId, height);

  if (IsSurfaceFunction(id)) {
    const int top = -(height / 2);
    const int bottom = height / 2 - 1;
    for (int y = top; y <= bottom; ++y) {
      // The number of rows already finished: 0 for the first, height - 1 for the last.
      MeterSetPos(progress, kProgressMeterId, static_cast<WORD>(height / 2 + y));
      GenerateSurfaceRow(surface, id, static_cast<std::int16_t>(y));  // via DibPutPixel
    }
  }

  DestroyWindow(progress);
  progress = 0;
  FreeProcInstance(proc);
}
