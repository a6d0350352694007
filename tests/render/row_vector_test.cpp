// The vector row loop against the scalar one: every column's source, for 8- and 16-bit
// surfaces, with thresholds by cell and with levels read in place, rough and smooth, with settings
// whose values round, columns that do not fill the last group of lanes, and cells so small that
// their indices leave the 16-bit range.
#include "render/row_vector.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "render/conversions.h"
#include "render/render_core.h"
#include "render/render_state.h"
#include "render_fixtures.h"
#include "surface/surface_functions.h"

namespace {

// Every column's source by the scalar row loop's forms and by the vector loop, with the
// thresholds by cell and with the levels gathered in place, compared row by row; `stride`
// skips rows to keep large pictures quick.
void ExpectSourcesEqual(const RenderStateRecord& setUp, int stride, const char* what) {
  RenderStateRecord s = setUp;
  render_detail::PrepareRowState(s);
  ASSERT_NE(s.RowVector, nullptr) << what;
  render_detail::RowVectorTables inPlace;
  inPlace.Prepare(s, render_detail::RowVectorTables::CellTable::kNever);
  ASSERT_TRUE(inPlace.usable()) << what;
  ASSERT_EQ(inPlace.cellThresholds(), nullptr) << what;
  std::vector<std::int32_t> vector(s.Cols);
  std::vector<std::int32_t> gathered(s.Cols);
  for (int row = 0; row < s.Rows; row += stride) {
    const auto r = static_cast<std::int16_t>(row);
    // From a first column that leaves a partial group of lanes at the end.
    const int first = row % 11;
    render_detail::ComputeRowSourcesVector(s, *s.RowVector, r, first, s.Cols - first,
                                           vector.data());
    render_detail::ComputeRowSourcesVector(s, inPlace, r, first, s.Cols - first, gathered.data());
    for (int col = first; col < s.Cols; ++col) {
      ASSERT_EQ(gathered[col - first], vector[col - first])
          << what << " (levels in place) row " << row << " col " << col;
      float x, y;
      const bool deep = s.SurfaceLevels != nullptr;
      std::int16_t scalar;
      if (deep) {
        render_detail::IntersectSightLineOfRow<std::uint16_t>(s, s.EyeX, r,
                                                              static_cast<std::int16_t>(col), x, y);
        scalar = render_detail::ProjectToColumnOfRow<std::uint16_t>(s, -s.EyeX, x, y);
      } else {
        render_detail::IntersectSightLineOfRow<BYTE>(s, s.EyeX, r, static_cast<std::int16_t>(col),
                                                     x, y);
        scalar = render_detail::ProjectToColumnOfRow<BYTE>(s, -s.EyeX, x, y);
      }
      ASSERT_EQ(vector[col - first], scalar) << what << " row " << row << " col " << col;
    }
  }
}

// Levels whose last one ends where an unreadable page begins, so that a read past it
// faults.
class GuardedLevels {
 public:
  explicit GuardedLevels(const std::vector<std::uint16_t>& levels) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = levels.size() * sizeof(std::uint16_t);
    const std::size_t pages = (bytes + page - 1) / page;
    size_ = (pages + 1) * page;
    void* block = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return;
    block_ = static_cast<std::uint8_t*>(block);
    mprotect(block_ + pages * page, page, PROT_NONE);
    data_ = reinterpret_cast<std::uint16_t*>(block_ + pages * page - bytes);
    std::memcpy(data_, levels.data(), bytes);
  }
  ~GuardedLevels() {
    if (block_ != nullptr) munmap(block_, size_);
  }
  GuardedLevels(const GuardedLevels&) = delete;
  GuardedLevels& operator=(const GuardedLevels&) = delete;
  const std::uint16_t* data() const { return data_; }

 private:
  std::uint8_t* block_ = nullptr;
  std::size_t size_ = 0;
  std::uint16_t* data_ = nullptr;
};

class RenderRowVector : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_detail::RowVectorSupported()) GTEST_SKIP() << "no AVX2 on this processor";
  }
};

// The lanes' floors against the division, where floor changes, anywhere, and next to 0 on
// both sides (where only the sign tells -1 from 0).
TEST_F(RenderRowVector, FloorOfQuotientLanesEqualTheDivision) {
  std::mt19937 random(37);
  std::uniform_real_distribution<float> cell(0.01f, 20.0f);
  std::uniform_int_distribution<int> multiple(-40000, 40000);
  std::uniform_int_distribution<int> nudge(-3, 3);
  std::uniform_real_distribution<float> anywhere(-1e6f, 1e6f);
  std::uniform_real_distribution<float> nearZero(-1e-6f, 1e-6f);
  for (int n = 0; n < 200000; ++n) {
    const float c = cell(random);
    float x[8];
    for (int lane = 0; lane < 8; ++lane) {
      switch ((n + lane) % 3) {
        case 0:
          x[lane] = std::bit_cast<float>(
              std::bit_cast<std::int32_t>(c * static_cast<float>(multiple(random))) +
              nudge(random));
          break;
        case 1:
          x[lane] = anywhere(random);
          break;
        default:
          x[lane] = nearZero(random);
      }
    }
    // The loop never has a NaN x (a nudged 0 can make one).
    for (float& v : x) v = std::isnan(v) ? c : v;
    if (n == 0) {
      x[0] = -std::numeric_limits<float>::denorm_min();
      x[1] = -0.0f;
      x[2] = std::numeric_limits<float>::infinity();
      x[3] = -std::numeric_limits<float>::infinity();
    }
    std::int32_t floors[8];
    render_detail::FloorOfQuotientLanes(x, c, 1.0 / c, floors);
    for (int lane = 0; lane < 8; ++lane) {
      const int expected =
          std::clamp<int>(FloorToInt16(static_cast<double>(x[lane]) / c), -32000, 32000);
      ASSERT_EQ(floors[lane], expected) << std::hexfloat << x[lane] << " / " << c;
    }
  }
}

TEST_F(RenderRowVector, SourcesEqualTheScalarLoop) {
  std::mt19937 random(23);
  std::uniform_int_distribution<int> level(0, 255);
  const Dib rough = MakeImage(97, 61, [&](int, int) { return level(random); });
  Dib smooth(DibCreate(nullptr, kGeneratedSurfaceWidth, kGeneratedSurfaceHeight));
  for (int y = -240; y < 240; ++y) {
    GenerateSurfaceRow(smooth.get(), 204, static_cast<std::int16_t>(y));
  }
  const Dib narrow = MakeImage(3, 2, [](int c, int r) { return 40 + 70 * c + 30 * r; });
  const Dib pattern = DistinctPattern();
  struct Case {
    const char* what;
    const BYTE* surface;
    SceneSettingsRecord scene;
  } const cases[] = {
      {"rough, defaults", rough.get(), {403, 300, 0.0f, 1.0f, 0.5f, 300.0f, 90.0f, 0}},
      {"rough, rounding values", rough.get(), {333, 211, 0.0f, 1.3f, 0.37f, 310.7f, 63.3f, 1}},
      {"rough, bias", rough.get(), {257, 190, 17.3f, 0.71f, 0.61f, 277.1f, 71.9f, 0}},
      {"rough, in front of the plane",
       rough.get(),
       {301, 150, 0.0f, 3.0f, 0.29f, 450.0f, 58.1f, 1}},
      {"smooth, large", smooth.get(), {4001, 3000, 0.0f, 1.0f, 0.5f, 300.0f, 90.0f, 1}},
      {"smooth, fine pixels", smooth.get(), {1203, 901, 0.0f, 1.7f, 0.11f, 200.0f, 64.0f, 1}},
      {"three by two", narrow.get(), {129, 97, 0.0f, 1.0f, 0.5f, 300.0f, 90.0f, 1}},
  };
  for (const Case& c : cases) {
    SceneSettings = c.scene;
    const Dib picture = FreshPicture(pattern.get());
    ASSERT_EQ(RenderSetup(pattern.get(), c.surface, picture.get()), RenderRefusal::None) << c.what;
    ExpectSourcesEqual(RenderState, c.scene.Rows > 1000 ? 97 : 1, c.what);
  }
}

TEST_F(RenderRowVector, DeepSurfaceSourcesEqualTheScalarLoop) {
  std::mt19937 random(29);
  std::uniform_int_distribution<int> level(0, 65535);
  std::vector<std::uint16_t> levels(131 * 77);
  for (std::uint16_t& v : levels) v = static_cast<std::uint16_t>(level(random));
  // Rows further apart than the surface is wide, as a reader's padded rows are.
  std::vector<std::uint16_t> padded(135 * 77);
  for (int r = 0; r < 77; ++r) {
    for (int c = 0; c < 131; ++c) padded[r * 135 + c] = levels[r * 131 + c];
  }
  const Dib pattern = DistinctPattern();
  SceneSettings = SceneSettingsRecord{517, 389, 0.0f, 1.2f, 0.43f, 300.0f, 77.0f, 1};
  const Dib picture = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetupDeep(pattern.get(), DeepSurface{131, 77, padded.data(), 135}, picture.get()),
            RenderRefusal::None);
  ExpectSourcesEqual(RenderState, 1, "16-bit");
  // Unpadded rows that end where an unreadable page begins, and cells so small that lines
  // clamp to the corners: the last level is read without a read past it.
  // (An even number of rows: an odd surface's top row is never sampled.)
  GuardedLevels guarded({levels.begin(), levels.begin() + 131 * 76});
  ASSERT_EQ(
      RenderSetupDeep(pattern.get(), DeepSurface{131, 76, guarded.data(), 131}, picture.get()),
      RenderRefusal::None);
  ExpectSourcesEqual(RenderState, 1, "16-bit, unpadded");
  RenderStateRecord s = RenderState;
  s.CellWidth = 1e-3f;
  s.CellHeight = 7e-4f;
  ExpectSourcesEqual(s, 7, "16-bit, unpadded, tiny cells");
}

// Cells a thousandth of a millimetre wide put the sight lines' cell indices far beyond
// ±32000, where the scalar loop divides and clamps to 16 bits and the vector loop clamps
// its estimate: the sampling must come out the same.
TEST_F(RenderRowVector, CellIndicesBeyondSixteenBitsSampleAsTheScalarLoop) {
  std::mt19937 random(31);
  std::uniform_int_distribution<int> level(0, 255);
  const Dib rough = MakeImage(64, 40, [&](int, int) { return level(random); });
  const Dib pattern = DistinctPattern();
  SceneSettings = SceneSettingsRecord{300, 200, 0.0f, 1.0f, 0.5f, 300.0f, 90.0f, 1};
  const Dib picture = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), rough.get(), picture.get()), RenderRefusal::None);
  RenderStateRecord s = RenderState;
  for (const float cell : {1e-3f, 3e-7f, 1e-30f}) {
    s.CellWidth = cell;
    s.CellHeight = cell * 0.7f;
    ExpectSourcesEqual(s, 7, "tiny cells");
  }
}

// The whole picture through RenderRowRest, vector and scalar, byte for byte.
TEST_F(RenderRowVector, PictureEqualsTheScalarLoop) {
  const Dib pattern = DistinctPattern();
  Dib surface(DibCreate(nullptr, kGeneratedSurfaceWidth, kGeneratedSurfaceHeight));
  for (int y = -240; y < 240; ++y) {
    GenerateSurfaceRow(surface.get(), 201, static_cast<std::int16_t>(y));
  }
  UseDefaultSettings(1);
  const Dib vector = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), vector.get()), RenderRefusal::None);
  ASSERT_NE(RenderState.RowVector, nullptr);
  ASSERT_EQ(RenderAllRows().refusal, RenderRefusal::None);

  const Dib scalar = FreshPicture(pattern.get());
  ASSERT_EQ(RenderSetup(pattern.get(), surface.get(), scalar.get()), RenderRefusal::None);
  RenderState.RowVector = nullptr;
  ASSERT_EQ(RenderAllRows().refusal, RenderRefusal::None);
  EXPECT_EQ(PictureChecksum(vector.get()), PictureChecksum(scalar.get()));
}

}  // namespace
