// Font resolution and glyph rendering through fontconfig and FreeType.
//
// The faces the program's resources name ("MS Sans Serif", "Helv", "System") and any face
// fontconfig does not know map to Liberation Sans; the classic fixed and serif faces map
// to Liberation Mono and Liberation Serif. Glyphs are rendered in monochrome with
// hinting, which keeps small text crisp. Sizes follow the logical font: a negative height
// is the em in pixels, a positive one the cell height (ascent plus descent, the largest
// em that fits), 0 the 8-point dialog size. The FreeType library, each face and each
// size are created once per process; the width, escapement and orientation of a logical
// font are not used.

#include "platform/gdi/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>

namespace w16::detail {
namespace {

constexpr int kDefaultEm = 11;  // 8 points at 96 dpi
constexpr int kMaxEm = 512;

// The dialogs' 8-point "MS Sans Serif" was narrower than Liberation Sans at that size, and
// dialog templates are laid out for its widths: at full width a long label (a formula of
// 31 spaces and 14 parentheses on a radio button) runs past its control's edge. That
// face is drawn 10 pixels per em across (11 high), with the face's unhinted advances, so
// its letters still average 6 pixels, the dialog base unit of the period's face, and
// dialogs keep their size; its word spaces are 2 pixels, the tight spacing those labels
// count on.
constexpr int kDialogEmAcross = 10;

// The Windows ANSI code page: bytes 0x80..0x9F hold typographic characters; the rest
// are Latin-1. Undefined positions give 0 (the face's missing-glyph box).
char32_t unicode_of(unsigned char c) {
  static constexpr char32_t k80[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (c >= 0x80 && c < 0xA0) return k80[c - 0x80];
  return c;
}

std::string lower(const std::string& s) {
  std::string r = s;
  for (char& ch : r) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return r;
}

constexpr const char* kSans = "Liberation Sans";

// The regular 8-point dialog face; its bold keeps its full width, which it needs to stand
// out.
bool is_dialog_face(const LOGFONT& lf, int em, bool bold) {
  const std::string name = lower(lf.lfFaceName);
  return em == kDefaultEm && !bold && (name == "ms sans serif" || name == "ms shell dlg");
}

// The free family that stands in for a face name of the original platform.
std::string family_for(const LOGFONT& lf) {
  const std::string name = lower(lf.lfFaceName);
  struct Alias {
    const char* name;
    const char* family;
  };
  static constexpr Alias aliases[] = {
      {"ms sans serif", kSans},
      {"helv", kSans},
      {"system", kSans},
      {"ms shell dlg", kSans},
      {"arial", kSans},
      {"helvetica", kSans},
      {"courier", "Liberation Mono"},
      {"courier new", "Liberation Mono"},
      {"fixedsys", "Liberation Mono"},
      {"terminal", "Liberation Mono"},
      {"tms rmn", "Liberation Serif"},
      {"times new roman", "Liberation Serif"},
      {"times", "Liberation Serif"},
      {"ms serif", "Liberation Serif"},
  };
  for (const Alias& a : aliases)
    if (name == a.name) return a.family;
  if (name.empty()) return (lf.lfPitchAndFamily & 0x03) == 1 ? "Liberation Mono" : kSans;
  return lf.lfFaceName;
}

bool fontconfig_resolve(const std::string& family, bool bold, bool italic, std::string* path,
                        int* index) {
  // fontconfig keeps its configuration until FcFini; release it at exit so leak checkers
  // see only real leaks.
  static const bool fini_registered = std::atexit(FcFini) == 0;
  (void)fini_registered;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  FcChar8* found_family = nullptr;
  int face_index = 0;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) FcPatternGetInteger(match, FC_INDEX, 0, &face_index);
  // fontconfig always answers with some font; a face it does not know falls back to the
  // sans face the dialogs use rather than to whatever the desktop prefers.
  if (ok && FcPatternGetString(match, FC_FAMILY, 0, &found_family) == FcResultMatch &&
      lower(reinterpret_cast<const char*>(found_family)) != lower(family) && family != kSans) {
    FcPatternDestroy(match);
    return fontconfig_resolve(kSans, bold, italic, path, index);
  }
  if (ok) {
    *path = reinterpret_cast<const char*>(file);
    *index = face_index;
  }
  FcPatternDestroy(match);
  return ok;
}

struct FontCache {
  FT_Library library = nullptr;
  bool library_failed = false;
  bool reported_missing = false;
  FontResolver resolver = fontconfig_resolve;
  int epoch = 0;
  std::map<std::pair<std::string, int>, FT_Face> faces;  // never freed: fonts live as long as
                                                         // the process
  std::map<std::tuple<std::string, int, int, int, bool, bool, bool>, std::unique_ptr<FontInstance>>
      instances;
  std::vector<std::unique_ptr<FontInstance>> retired;  // kept alive for stale pointers
};

FontCache& cache() {
  static FontCache c;
  return c;
}

FT_Library library() {
  FontCache& c = cache();
  if (!c.library && !c.library_failed && FT_Init_FreeType(&c.library) != 0) {
    c.library = nullptr;
    c.library_failed = true;
    std::fprintf(stderr, "sterex: FreeType could not be initialised; text is not drawn\n");
  }
  return c.library;
}

FT_Face open_face(const std::string& path, int index) {
  FontCache& c = cache();
  auto it = c.faces.find({path, index});
  if (it != c.faces.end()) return it->second;
  FT_Face face = nullptr;
  FT_Library lib = library();
  if (lib && FT_New_Face(lib, path.c_str(), index, &face) != 0) {
    std::fprintf(stderr, "sterex: cannot open the font file %s\n", path.c_str());
    face = nullptr;
  }
  c.faces[{path, index}] = face;
  return face;
}

int ceil_scale(long units, int em, int upem) {
  return static_cast<int>((static_cast<long long>(units) * em + upem - 1) / upem);
}

int round_scale(long units, int em, int upem) {
  return static_cast<int>((static_cast<long long>(units) * em * 2 + upem) / (2LL * upem));
}

// Ascent and descent of the face at `em` pixels, from the Windows metrics of the face's
// OS/2 table when it has them (that is what the cell height means on the platform).
void vertical_metrics(FT_Face face, int em, int* ascent, int* descent) {
  const int upem = face->units_per_EM ? face->units_per_EM : 2048;
  long a = face->ascender, d = -face->descender;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    a = os2->usWinAscent;
    d = os2->usWinDescent;
  }
  *ascent = ceil_scale(a, em, upem);
  *descent = ceil_scale(d, em, upem);
}

int em_for(FT_Face face, long long height) {
  if (height < 0) return static_cast<int>(std::min<long long>(-height, kMaxEm));
  if (height == 0) return kDefaultEm;
  if (!face) return static_cast<int>(std::clamp<long long>(height * 100 / 118, 1, kMaxEm));
  int em = static_cast<int>(std::min<long long>(height, kMaxEm));
  for (; em > 1; --em) {
    int a = 0, d = 0;
    vertical_metrics(face, em, &a, &d);
    if (a + d <= height) break;
  }
  return em;
}

// Metrics for a font that could not be found, shaped like the sans face, so layout that
// depends on them still works.
void estimate_metrics(FontInstance& f) {
  f.ascent = (f.em * 905 + 999) / 1000;
  f.descent = (f.em * 212 + 999) / 1000;
  f.ave_char_width = std::max(1, (f.em * 56 + 50) / 100);
  f.max_char_width = f.em;
}

void measure(FontInstance& f) {
  FT_Face face = f.face;
  const int upem = face->units_per_EM ? face->units_per_EM : 2048;
  vertical_metrics(face, f.em, &f.ascent, &f.descent);
  const long line_gap = face->height - (face->ascender - face->descender);
  f.external_leading = std::max(0, round_scale(line_gap, f.em, upem));
  f.max_char_width = ceil_scale(face->max_advance_width, f.em_across, upem);
  f.fixed_pitch = FT_IS_FIXED_WIDTH(face);
  // The average width of the letters, as dialog units are measured on the platform.
  int sum = 0;
  for (unsigned char c = 'A'; c <= 'Z'; ++c) sum += f.glyph(c).advance + f.glyph(c + 32).advance;
  f.ave_char_width = std::max(1, (sum + 26) / 52);
  const int pos = round_scale(-face->underline_position, f.em, upem);
  f.underline_thickness = std::max(1, round_scale(face->underline_thickness, f.em, upem));
  f.underline_row =
      f.ascent + std::clamp(pos - f.underline_thickness / 2, 0, std::max(0, f.descent - 1));
  int strike = f.ascent / 3;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->yStrikeoutPosition > 0)
    strike = round_scale(os2->yStrikeoutPosition, f.em, upem);
  f.strikeout_row = std::clamp(f.ascent - strike, 0, f.ascent);
}

}  // namespace

const Glyph& FontInstance::glyph(unsigned char c) {
  Glyph& g = glyphs[c];
  if (g.loaded) return g;
  g.loaded = true;
  if (!face) {
    g.advance = ave_char_width;
    return g;
  }
  FT_Activate_Size(size);
  const FT_UInt index = FT_Get_Char_Index(face, unicode_of(c));
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (dialog_face) {
    // Hinting at this width rounds many letters up to their full width's advance; the
    // face's own advances, rounded, keep it narrower. Word spaces round down.
    const FT_Fixed linear = slot->linearHoriAdvance;  // 16.16 pixels
    g.advance = static_cast<int>(c == ' ' ? linear >> 16 : (linear + 0x8000) >> 16);
  }
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.mask.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
  const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* row =
        bm.buffer + static_cast<std::ptrdiff_t>(bm.pitch < 0 ? g.rows - 1 - y : y) * pitch;
    for (int x = 0; x < g.width; ++x) {
      const bool ink =
          bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
      g.mask[static_cast<std::size_t>(y) * g.width + x] = ink ? 1 : 0;
    }
  }
  if (heavy && g.width > 0) {
    // Each pixel of ink also inks its right neighbour: one more column, one more pixel of
    // advance, so letters keep their spacing.
    std::vector<std::uint8_t> wide(static_cast<std::size_t>(g.width + 1) * g.rows, 0);
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x <= g.width; ++x) {
        const std::size_t row = static_cast<std::size_t>(y) * g.width;
        const bool here = x < g.width && g.mask[row + x];
        const bool left = x > 0 && g.mask[row + x - 1];
        wide[static_cast<std::size_t>(y) * (g.width + 1) + x] = here || left;
      }
    g.mask = std::move(wide);
    ++g.width;
    ++g.advance;
  }
  return g;
}

FontInstance& font_instance(Font& font) {
  FontCache& c = cache();
  if (font.instance && font.epoch == c.epoch) return *font.instance;

  const LOGFONT& lf = font.logfont;
  const bool bold = lf.lfWeight >= 600;
  const bool italic = lf.lfItalic != 0;
  // The bold system font (menus, the default font of a DC) is drawn heavy, as the
  // platform's bitmap system font was; the outline face alone gives one-pixel strokes.
  const bool heavy = bold && lower(lf.lfFaceName) == "system";
  std::string path;
  int index = 0;
  FT_Face face = nullptr;
  if (library() && c.resolver(family_for(lf), bold, italic, &path, &index))
    face = open_face(path, index);
  if (!face && !c.reported_missing) {
    c.reported_missing = true;
    std::fprintf(stderr,
                 "sterex: no font found for \"%s\" (fontconfig has no Liberation Sans; "
                 "install fonts-liberation2); text is not drawn\n",
                 lf.lfFaceName);
  }
  const int em = em_for(face, lf.lfHeight);
  const bool dialog_face = is_dialog_face(lf, em, bold);
  auto key = std::make_tuple(face ? path : std::string(), index, em, bold ? 700 : 400, italic,
                             heavy, dialog_face);
  std::unique_ptr<FontInstance>& slot = c.instances[key];
  if (!slot) {
    slot = std::make_unique<FontInstance>();
    FontInstance& f = *slot;
    f.em = em;
    f.weight = bold ? FW_BOLD : FW_NORMAL;
    f.italic = italic;
    f.heavy = heavy;
    f.dialog_face = dialog_face;
    f.em_across = dialog_face ? kDialogEmAcross : em;
    if (face && FT_New_Size(face, &f.size) == 0 && FT_Activate_Size(f.size) == 0 &&
        FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(f.em_across), static_cast<FT_UInt>(em)) ==
            0) {
      f.face = face;
      measure(f);
    } else {
      estimate_metrics(f);
    }
    f.height = f.ascent + f.descent;
    f.internal_leading = std::max(0, f.height - em);
  }
  font.instance = slot.get();
  font.epoch = c.epoch;
  return *slot;
}

void set_font_resolver_for_testing(FontResolver resolver) {
  FontCache& c = cache();
  c.resolver = resolver ? resolver : fontconfig_resolve;
  for (auto& entry : c.instances) c.retired.push_back(std::move(entry.second));
  c.instances.clear();
  c.reported_missing = false;
  ++c.epoch;
}

}  // namespace w16::detail
