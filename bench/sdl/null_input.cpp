// The benchmark drives the host alone: input it reads goes nowhere.
#include "platform/user/input.h"

namespace w16::input {

void MouseMove(int, int) {}
void MouseButton(int, int, int, bool, int) {}
void MouseWheel(int, int, int) {}
void Key(UINT, bool, unsigned, bool) {}
void Text(const char*, unsigned) {}
void CloseRequest(host::SurfaceId) {}
void FocusChanged(host::SurfaceId, bool) {}
void KeyboardTaken() {}
void SurfaceMoved(host::SurfaceId, int, int, int, int) {}
void SurfaceMinimized(host::SurfaceId, bool) {}
void SurfaceLost(host::SurfaceId) {}

}  // namespace w16::input
