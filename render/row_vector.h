// The row loop eight columns at a time, on processors with AVX2: every column's source
// column, bit for bit as the scalar row loop (IntersectSightLineOfRow, then
// ProjectToColumnOfRow) computes it. The eight sight lines of neighbouring columns take
// nearly the same number of bisection steps, so they step together, each lane stopping
// where its own line stops; a step's direction is a lane mask, not a branch that the
// processor would mispredict about every second time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/render_state.h"

namespace render_detail {

// True when this processor can run the vector row loop.
bool RowVectorSupported();

// The tables the vector row loop reads, made at set-up from a RenderState whose depth
// model, thresholds and sampling are complete. Empty (usable() false) when the settings or
// the surface do not allow the vector loop: it needs the row loop's fast forms, sampling
// sizes up to 64000 (so that a cell index beyond ±32000 is clamped as FloorToInt16's
// would be) and level indices that fit 31 bits. The surface's levels are read where they
// are, not copied.
class RowVectorTables {
 public:
  // Whether a small surface gets its threshold by cell (cellThresholds); tests take both.
  enum class CellTable { kBySize, kNever };
  void Prepare(const RenderStateRecord& s, CellTable cellTable = CellTable::kBySize);
  void Clear();
  bool usable() const { return usable_; }
  // The threshold (LevelThresholds) of every sampled level, at the level's index in the
  // surface; null for a surface of more than kMostCellsWithTable cells, whose levels are
  // then gathered and their thresholds looked up.
  const float* cellThresholds() const {
    return cellThresholds_.empty() ? nullptr : cellThresholds_.data();
  }
  static constexpr std::size_t kMostCellsWithTable = std::size_t{1} << 20;
  // LevelDepth of every level.
  const double* depths() const { return depths_.data(); }
  // The largest float not above the bisection's stop value PixelSize / 4: a float f is
  // above that value exactly when it is above this one.
  float stopBelow() const { return stopBelow_; }

 private:
  bool usable_ = false;
  std::vector<double> depths_;
  std::vector<float> cellThresholds_;
  float stopBelow_ = 0;
};

// Source columns of `count` columns from `first` of the row, into sources[0 .. count-1],
// as the scalar row loop would compute them; the tables must be usable and made for s.
// Only on a processor where RowVectorSupported().
void ComputeRowSourcesVector(const RenderStateRecord& s, const RowVectorTables& tables,
                             std::int16_t row, int first, int count, std::int32_t* sources);

// FloorOfQuotient(x[i], c, inverse) for eight lanes as the vector loop computes it, with
// quotients beyond ±32000 given as ±32000 (the sampling clamps them alike); no x may be
// NaN. For tests.
void FloorOfQuotientLanes(const float* x, float c, double inverse, std::int32_t* floors);

}  // namespace render_detail
