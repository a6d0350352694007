// Float-to-integer conversions that are defined for every input: an out-of-range
// conversion is undefined behaviour in C++, so values are clamped before they convert.
#pragma once

#include <cstdint>

// floor(v) as a 16-bit signed integer. Values beyond the 16-bit range give the nearest
// end of it and NaN gives 0. Equal to clamping floor(v), but without a library call: the
// renderer converts this way several times for every picture pixel.
inline std::int16_t FloorToInt16(double v) {
  if (!(v >= -32768.0)) return v != v ? 0 : -32768;
  if (v >= 32767.0) return 32767;
  const int truncated = static_cast<int>(v);
  return static_cast<std::int16_t>(truncated - (static_cast<double>(truncated) > v ? 1 : 0));
}
