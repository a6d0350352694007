// Latin-1 letters by their base letter, for sorting as readers expect.
#include "platform/user/controls/text_order.h"

#include <array>

namespace w16::detail {
namespace {

constexpr unsigned char Lower(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}

// Each Latin-1 byte's base letter in lower case; other bytes stand for themselves.
constexpr std::array<unsigned char, 256> kBase = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = Lower(static_cast<unsigned char>(c));
  // The accented letters from U+00C0 (upper case) and U+00E0 (lower case).
  const char base[] = "aaaaaaaceeeeiiiidnooooo*ouuuuyts";  // C0..DF
  for (int i = 0; i < 31; ++i) {
    if (i == 0x17) continue;  // the multiplication and division signs
    t[0xC0 + i] = static_cast<unsigned char>(base[i]);
    t[0xE0 + i] = static_cast<unsigned char>(base[i]);
  }
  t[0xDF] = 's';  // sharp s
  t[0xFF] = 'y';
  return t;
}();

template <class Key>
int CompareBy(const char* a, const char* b, Key key) {
  const auto* p = reinterpret_cast<const unsigned char*>(a);
  const auto* q = reinterpret_cast<const unsigned char*>(b);
  for (;; ++p, ++q) {
    int d = key(*p) - key(*q);
    if (d != 0 || *p == 0) return d;
  }
}

}  // namespace

unsigned char FoldCase(unsigned char c) {
  return Lower(c);
}

int CompareListText(const char* a, const char* b) {
  if (int d = CompareBy(a, b, [](unsigned char c) { return kBase[c]; })) return d;
  if (int d = CompareBy(a, b, Lower)) return d;
  return CompareBy(a, b, [](unsigned char c) { return c; });
}

}  // namespace w16::detail
