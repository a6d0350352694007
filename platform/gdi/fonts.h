// Fonts: logical fonts resolved through fontconfig to FreeType faces, one instance per
// face and pixel size for the whole process, with a cache of monochrome glyphs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_objects.h"

struct FT_FaceRec_;
struct FT_SizeRec_;

namespace w16::detail {

struct Glyph {
  bool loaded = false;
  int advance = 0;
  int left = 0;  // bitmap's first column relative to the pen position
  int top = 0;   // rows of the bitmap above the baseline
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> mask;  // width * rows, 1 where the glyph has ink
};

struct FontInstance {
  FT_FaceRec_* face = nullptr;  // null when no font file could be found: draws nothing
  FT_SizeRec_* size = nullptr;
  int em = 0;  // pixels per em
  int ascent = 0;
  int descent = 0;
  int height = 0;
  int internal_leading = 0;
  int external_leading = 0;
  int ave_char_width = 0;
  int max_char_width = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  // Vertical strokes two pixels wide, as the heavy bitmap system font drew them.
  bool heavy = false;
  // The narrower 8-point dialog face: drawn `em_across` pixels per em across instead of
  // `em`, with word spaces rounded down.
  bool dialog_face = false;
  int em_across = 0;
  bool fixed_pitch = false;
  int underline_row = 0;  // rows below the cell top
  int underline_thickness = 1;
  int strikeout_row = 0;
  std::array<Glyph, 256> glyphs;  // by byte of the Windows ANSI code page

  bool available() const { return face != nullptr; }
  const Glyph& glyph(unsigned char c);
};

// The instance that draws `font`; never null (a missing font gives an instance that has
// estimated metrics and draws nothing).
FontInstance& font_instance(Font& font);

// Where font files come from: fontconfig, or a test's stand-in. Returns false when no
// file is found for the family.
using FontResolver = bool (*)(const std::string& family, bool bold, bool italic, std::string* path,
                              int* index);
// Replaces the resolver (null restores fontconfig) and forgets the resolved fonts.
void set_font_resolver_for_testing(FontResolver resolver);

}  // namespace w16::detail
