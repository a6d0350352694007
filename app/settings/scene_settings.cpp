#include "app/settings/scene_settings.h"

#include <cstdlib>
#include <string>

SceneSettingsRecord SceneSettings{};

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

float SettingTextToFloat(const char* text) {
  // Only the decimal form counts: white space, sign, digits, point, digits, exponent. The
  // C library's strtod would also take hexadecimal numbers, "inf" and "nan", which are no
  // numbers in a settings text and must read as 0, so the number is cut out first.
  const char* p = text;
  while (IsSpace(*p)) ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  bool digits = false;
  while (IsDigit(*p)) ++p, digits = true;
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) ++p, digits = true;
  }
  if (!digits) return 0.0f;
  if (*p == 'e' || *p == 'E') {
    const char* exponent = p + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (IsDigit(*exponent)) {
      p = exponent;
      while (IsDigit(*p)) ++p;
    }
  }
  // strtod in the "C" locale converts the decimal text at double precision.
  const std::string number(start, p);
  return static_cast<float>(std::strtod(number.c_str(), nullptr));
}

std::int32_t SettingTextToLong(const char* text) {
  const char* p = text;
  while (IsSpace(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  // Unsigned arithmetic wraps where a signed long would overflow, keeping the low 32 bits.
  std::uint32_t value = 0;
  while (IsDigit(*p)) value = value * 10u + static_cast<std::uint32_t>(*p++ - '0');
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}
