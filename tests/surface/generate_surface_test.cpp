// GenerateSurface: the progress dialog made and destroyed around the work, the Meter's
// range and its 480 positions (recorded by a Meter class that wraps the real one), the
// progress on the screen without a message dispatched, and the surface it leaves.
#include "surface/generate_surface.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/state/app_state.h"
#include "controls/meter.h"
#include "image/dib.h"
#include "platform/host/headless.h"
#include "platform/kernel/kernel.h"
#include "resources/program_resources.h"
#include "surface/surface_functions.h"
#include "tests/controls/controls_fixture.h"

namespace progctl_test {
namespace {

namespace wt = w16::testing;

constexpr UINT kProbeMessage = WM_USER + 77;

struct MeterLog {
  HWND meter = 0;
  HWND dialog = 0;
  HWND owner = 0;  // the progress dialog's
  int creates = 0;
  int destroys = 0;
  std::vector<WORD> ranges;
  std::vector<WORD> positions;  // WM_CREATE's default 50 first
  std::vector<int> barWidths;   // blue pixels on the bar's top row once the position is set
  std::vector<int> presents;    // the dialog's presents so far, at the same moments
  int meterWidth = 0;           // the Meter's client width
  // At each position p: whether row p was still as it started (0xEE) and row p - 1 was
  // written, i.e. the position came at the start of its row.
  std::vector<bool> atRowStart;
};

constexpr BYTE kUntouched = 0xEE;  // no value of function 205 (0 to 127)

bool RowIs(int y, bool untouched) {
  for (int x = -320; x < 320; ++x)
    if ((DibGetPixel(AppState.Surface, static_cast<std::int16_t>(x),
                     static_cast<std::int16_t>(y)) == kUntouched) != untouched)
      return false;
  return true;
}

MeterLog& Log() {
  static MeterLog log;
  return log;
}

int BarWidth(HWND meter) {
  RECT c;
  GetClientRect(meter, &c);
  int n = 0;
  while (n < c.right && wt::ClientPixel(meter, n, 0) == kBlue) ++n;
  return n;
}

LRESULT RecordingMeterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MeterLog& log = Log();
  if (message == WM_CREATE) {
    ++log.creates;
    log.meter = hwnd;
    log.dialog = GetParent(hwnd);
    log.owner = GetParent(log.dialog);
  }
  if (message == WM_DESTROY) ++log.destroys;
  if (message == MTR_SETRANGE) log.ranges.push_back(wParam);
  const LRESULT result = MeterWndProc(hwnd, message, wParam, lParam);
  if (message == MTR_SETPOS) {
    const int row = static_cast<int>(wParam) - 240;
    log.atRowStart.push_back(AppState.Surface && wParam < 480 && RowIs(row, true) &&
                             (wParam == 0 || RowIs(row - 1, false)));
    log.positions.push_back(wParam);
    log.barWidths.push_back(BarWidth(hwnd));
    RECT c;
    GetClientRect(hwnd, &c);
    log.meterWidth = c.right;
    const host::SurfaceId top = host::headless::Stacking().front();
    log.presents.push_back(host::headless::Surface(top)->presents);
  }
  return result;
}

class GenerateSurfaceTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Log() = MeterLog{};
    // The real Meter, wrapped so that every message it gets is seen.
    ASSERT_TRUE(UnregisterClass("Meter", kInstance));
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = RecordingMeterProc;
    wc.cbWndExtra = 6;
    wc.hInstance = kInstance;
    wc.lpszClassName = "Meter";
    ASSERT_NE(RegisterClass(&wc), 0);
    ClearResourceTemplates();
    RegisterProgramResources();
    AppState.Instance = kInstance;
    AppState.Surface = DibCreate(nullptr, kGeneratedSurfaceWidth, kGeneratedSurfaceHeight);
    ASSERT_NE(AppState.Surface, nullptr);
  }
  void TearDown() override {
    DibFree(AppState.Surface);
    AppState = AppStateRecord{};
    ClearResourceTemplates();
    ControlsTest::TearDown();
  }

  // Generates with `id` and checks what every call must do whatever the id.
  void Generate(std::int16_t id) {
    const unsigned instancesBefore = ProcInstanceCount();
    PostMessage(parent, kProbeMessage, 0, 0);
    GenerateSurface(parent, id);
    EXPECT_EQ(Log().creates, 1) << "one progress dialog";
    EXPECT_EQ(Log().owner, parent) << "owned by the window given";
    EXPECT_EQ(Log().destroys, 1);
    EXPECT_FALSE(IsWindow(Log().dialog)) << "destroyed before returning";
    EXPECT_EQ(ProcInstanceCount(), instancesBefore) << "procedure instance released";
    EXPECT_EQ(Log().ranges, std::vector<WORD>({100, 480})) << "WM_CREATE's default, then H";
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, parent, kProbeMessage, kProbeMessage, PM_NOREMOVE))
        << "no message was taken from the queue";
  }
};

TEST_F(GenerateSurfaceTest, EveryFunctionFillsEveryPixelWithItsValue) {
  for (std::int16_t id = 201; id <= 205; ++id) {
    SCOPED_TRACE(id);
    Log() = MeterLog{};
    std::memset(DibBits(AppState.Surface), 0xEE, DibRowBytes(AppState.Surface) * 480);
    Generate(id);
    int wrong = 0;
    for (int y = -240; y < 240; ++y)
      for (int x = -320; x < 320; ++x) {
        const int want = SurfaceFunctionValue(id, 640, 480, static_cast<std::int16_t>(x),
                                              static_cast<std::int16_t>(y));
        if (DibGetPixel(AppState.Surface, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y)) != want)
          ++wrong;
      }
    EXPECT_EQ(wrong, 0);
    wt::RunUntilIdle();
  }
}

TEST_F(GenerateSurfaceTest, WorkedValuesLandAtTheirCentredCoordinates) {
  struct Point {
    std::int16_t x, y;
    int value[5];  // functions 201 to 205
  };
  const Point points[] = {
      {0, 0, {250, 127, 127, 0, 0}},       {10, -7, {233, 123, 134, 5, 29}},
      {40, 30, {63, 176, 251, 4, 81}},     {-17, 45, {71, 94, 193, 2, 32}},
      {300, -200, {56, 92, 244, 139, 41}}, {0, -240, {0, 127, 0, 67, 0}},
      {-240, -160, {0, 0, 0, 0, 127}},
  };
  for (std::int16_t id = 201; id <= 205; ++id) {
    Log() = MeterLog{};
    Generate(id);
    for (const Point& p : points) {
      // Points chosen for one function only carry 0 for the others.
      if (p.x == -240 && id != 205) continue;
      if (p.y == -240 && id != 202 && id != 204) continue;
      EXPECT_EQ(DibGetPixel(AppState.Surface, p.x, p.y), p.value[id - 201])
          << "function " << id << " at (" << p.x << ", " << p.y << ")";
    }
    wt::RunUntilIdle();
  }
}

TEST_F(GenerateSurfaceTest, MeterAdvancesOncePerRowOnTheScreen) {
  std::memset(DibBits(AppState.Surface), kUntouched, DibRowBytes(AppState.Surface) * 480);
  Generate(205);
  const MeterLog& log = Log();
  ASSERT_EQ(log.positions.size(), 481u);
  ASSERT_GT(log.meterWidth, 40);
  int previousPresents = log.presents[0];
  for (std::size_t i = 0; i < 480; ++i) {
    ASSERT_EQ(log.positions[i + 1], i);
    ASSERT_TRUE(log.atRowStart[i + 1]) << "position " << i << " set before its row, after the last";
    // The bar already shows row i's position: i of 480 rows of the width, truncated.
    ASSERT_EQ(log.barWidths[i + 1], static_cast<int>(i) * log.meterWidth / 480) << i;
    ASSERT_GT(log.presents[i + 1], previousPresents) << "position " << i << " reached the screen";
    previousPresents = log.presents[i + 1];
  }
}

TEST_F(GenerateSurfaceTest, UnknownFunctionComputesNothing) {
  // The Generate dialog's Cancel (200), the ids just past the last, and nonsense.
  for (std::int16_t id : {200, 206, 0, -201}) {
    SCOPED_TRACE(id);
    Log() = MeterLog{};
    Generate(id);
    EXPECT_EQ(Log().positions, std::vector<WORD>({50})) << "only WM_CREATE's default";
    const BYTE* bits = DibBits(AppState.Surface);
    const DWORD bytes = DibRowBytes(AppState.Surface) * 480;
    DWORD nonzero = 0;
    for (DWORD i = 0; i < bytes; ++i) nonzero += bits[i] != 0 ? 1 : 0;
    EXPECT_EQ(nonzero, 0u);
    wt::RunUntilIdle();
  }
}

}  // namespace
}  // namespace progctl_test
