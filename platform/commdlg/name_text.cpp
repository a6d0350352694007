// Names on disk to the text the dialog shows, and typed text back to UTF-8.
#include "platform/commdlg/name_text.h"

namespace w16::commdlg {
namespace {

// Letters the dialog's font draws: printable ASCII and the printable half of Latin-1.
char Showable(unsigned cp) {
  if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  return '?';
}

// The length of the well-formed UTF-8 sequence at `s` (its code point in *cp), or 0.
std::size_t Utf8Sequence(std::string_view s, unsigned* cp) {
  auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t len = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : 0;
  if (len == 0 || b0 >= 0xF5 || s.size() < len) return 0;
  unsigned v = b0 & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) {
    auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    v = (v << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past the last code point are not UTF-8.
  static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kMin[len] || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) return 0;
  *cp = v;
  return len;
}

}  // namespace

std::string ShownName(std::string_view disk) {
  std::string out;
  out.reserve(disk.size());
  for (std::size_t i = 0; i < disk.size();) {
    auto b = static_cast<unsigned char>(disk[i]);
    unsigned cp = 0;
    std::size_t len = b < 0x80 ? 1 : Utf8Sequence(disk.substr(i), &cp);
    if (b < 0x80) cp = b;
    if (len == 0) {
      cp = b;  // not UTF-8: taken as a Latin-1 byte
      len = 1;
    }
    out.push_back(Showable(cp));
    i += len;
  }
  return out;
}

std::string Utf8FromLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace w16::commdlg
