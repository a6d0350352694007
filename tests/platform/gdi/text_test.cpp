// Text through FreeType: metrics of the dialog font, placement by alignment, opaque
// backgrounds, ExtTextOut clipping, and a missing font.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "canvas.h"
#include "platform/gdi/fonts.h"

using namespace w16;
using gdi_test::Canvas;

namespace {

// Creates fonts, selects them into canvases, and checks either the reported metrics or the pixels
// drawn. The tests follow one order: create, select, measure or draw, select a stock font back,
// and only then delete, because a font must not be deleted while a device context holds it.
// Expected positions are mostly computed from a measured extent, so they follow the real glyph
// widths. The font resolver is state shared between tests; the one that replaces it puts it back.
// The -11 here asks for an em height of 11 pixels, not a cell height.
HFONT dialog_font() {
  return CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
}

// Draws `text` with the alignment at (x, y) on a fresh canvas and returns the ink box.
RECT ink_of(UINT align, int x, int y, const char* text, int bk_mode = TRANSPARENT) {
  Canvas c(120, 60);
  HFONT font = dialog_font();
  SelectObject(c.dc(), font);
  SetBkMode(c.dc(), bk_mode);
  SetTextAlign(c.dc(), align);
  TextOut(c.dc(), x, y, text, static_cast<int>(std::strlen(text)));
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  return c.ink_box();
}

}  // namespace

TEST(GdiText, DialogFontHasTheClassicSixByThirteenMetrics) {
  // All three names must give the same numbers, so an unknown face falls back to a font with the
  // dialog font's metrics instead of failing.
  for (const char* face : {"MS Sans Serif", "Helv", "No Such Face Anywhere"}) {
    SCOPED_TRACE(face);
    Canvas c(10, 10);
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
    ASSERT_NE(font, 0);
    SelectObject(c.dc(), font);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent, 10);
    EXPECT_EQ(tm.tmDescent, 3);
    // The cell height less the em height: 13 - 11 = 2. Ascent and descent add up to the same cell,
    // 10 + 3 = 13.
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    // GetTextExtent packs the height in the high word and the width in the low word.
    EXPECT_EQ(HIWORD(GetTextExtent(c.dc(), "X", 1)), 13);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(DeleteObject(font));
  }
}

TEST(GdiText, HeightsSelectEmOrCellAndWeightSelectsBold) {
  struct Case {
    // Negative asks for an em height, positive for a cell height, and 0 for the default size.
    int height;
    int weight;
    int tm_height;
    int tm_weight;
  } cases[] = {
      {-11, FW_NORMAL, 13, FW_NORMAL},  // em 11
      {13, FW_NORMAL, 13, FW_NORMAL},   // cell 13: the same font
      {12, FW_NORMAL, 12, FW_NORMAL},   // the largest em whose cell fits in 12
      {0, FW_NORMAL, 13, FW_NORMAL},    // default size: the dialog font's
      {-11, FW_BOLD, 13, FW_BOLD},     {-24, FW_NORMAL, 28, FW_NORMAL},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.height);
    Canvas c(10, 10);
    HFONT font = CreateFont(k.height, 0, 0, 0, k.weight, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    SelectObject(c.dc(), font);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
    // This and the next check accept the listed height or one pixel less: the 12 case passes at 11
    // or 12, and the -24 case at 27 or 28. A font taller than listed fails, so a requested cell
    // height is never exceeded.
    EXPECT_LE(tm.tmHeight, k.tm_height);
    EXPECT_GE(tm.tmHeight, k.tm_height - 1);
    EXPECT_EQ(tm.tmWeight, k.tm_weight);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
}

TEST(GdiText, BoldIsWiderThanRegular) {
  Canvas c(10, 10);
  HFONT regular = dialog_font();
  HFONT bold = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  const char* text = "Output Picture";
  SelectObject(c.dc(), regular);
  // 14 is the length of the text, with the space counted. The same string is measured in both
  // fonts, so only the weight differs.
  const int w_regular = LOWORD(GetTextExtent(c.dc(), text, 14));
  SelectObject(c.dc(), bold);
  const int w_bold = LOWORD(GetTextExtent(c.dc(), text, 14));
  EXPECT_GT(w_bold, w_regular);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(regular);
  DeleteObject(bold);
}

TEST(GdiText, ExtentIsTheSumOfTheCharacterWidths) {
  Canvas c(10, 10);
  HFONT font = dialog_font();
  SelectObject(c.dc(), font);
  const int w_ab = LOWORD(GetTextExtent(c.dc(), "AB", 2));
  const int w_a = LOWORD(GetTextExtent(c.dc(), "A", 1));
  const int w_b = LOWORD(GetTextExtent(c.dc(), "B", 1));
  EXPECT_GT(w_a, 0);
  // Holds only when advances are whole pixels and no kerning is applied between the pair. Code
  // that places text by adding up single widths relies on it.
  EXPECT_EQ(w_ab, w_a + w_b);
  EXPECT_EQ(LOWORD(GetTextExtent(c.dc(), "", 0)), 0);
  // Without a device context the whole packed value is 0, the height included.
  EXPECT_EQ(GetTextExtent(0, "A", 1), 0u);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(GdiText, AlignmentPlacesTheCellRelativeToTheReferencePoint) {
  Canvas m(10, 10);
  HFONT font = dialog_font();
  SelectObject(m.dc(), font);
  // Measured before the cases are built, since the centred and right-aligned reference points are
  // derived from it.
  const int w = LOWORD(GetTextExtent(m.dc(), "Hello", 5));
  SelectObject(m.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);

  // The ink of the left-top text at (10, 5) is the reference; other alignments shift it.
  const RECT base = ink_of(TA_LEFT | TA_TOP, 10, 5, "Hello");
  // Without this stop, a run that drew nothing would give an empty base, and the later comparisons
  // could pass on equally empty boxes.
  ASSERT_FALSE(base.right <= base.left);
  struct Case {
    UINT align;
    // Each point undoes the shift of its alignment. If w were 25, the centre would be 10 + 12 =
    // 22, and the text must start at 22 - 12 = 10, so the drawing code has to round the half width
    // the same way. Vertically, bottom adds the cell height 13 and baseline the ascent 10.
    int x, y;  // reference point that should give the same ink as the base
  } cases[] = {
      {TA_CENTER | TA_TOP, 10 + w / 2, 5},
      {TA_RIGHT | TA_TOP, 10 + w, 5},
      {TA_LEFT | TA_BOTTOM, 10, 5 + 13},
      {TA_LEFT | TA_BASELINE, 10, 5 + 10},
      {TA_CENTER | TA_BASELINE, 10 + w / 2, 5 + 10},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.align);
    const RECT r = ink_of(k.align, k.x, k.y, "Hello");
    EXPECT_EQ(r.left, base.left);
    EXPECT_EQ(r.top, base.top);
    EXPECT_EQ(r.right, base.right);
    EXPECT_EQ(r.bottom, base.bottom);
  }
}

TEST(GdiText, OpaqueModeFillsTheCellTransparentDoesNot) {
  Canvas c(60, 20);
  HFONT font = dialog_font();
  SelectObject(c.dc(), font);
  SetBkColor(c.dc(), RGB(0, 0, 255));
  SetTextColor(c.dc(), RGB(255, 0, 0));
  const int w = LOWORD(GetTextExtent(c.dc(), "Ab", 2));
  ASSERT_TRUE(TextOut(c.dc(), 2, 3, "Ab", 2));  // OPAQUE is the default
  // Red glyph pixels and blue background together must fill the cell exactly, w wide and 13 high,
  // with no gap between characters.
  EXPECT_EQ(c.count(RGB(0, 0, 255)) + c.count(RGB(255, 0, 0)), w * 13);
  // The blue background counts as ink here, so this box is the full cell and not just the glyphs.
  const RECT cell = c.ink_box();
  EXPECT_EQ(cell.left, 2);
  EXPECT_EQ(cell.top, 3);
  EXPECT_EQ(cell.right, 2 + w);
  EXPECT_EQ(cell.bottom, 3 + 13);

  // The same font is now selected into two device contexts, so both must let go of it before it is
  // deleted.
  Canvas t(60, 20);
  SelectObject(t.dc(), font);
  SetBkMode(t.dc(), TRANSPARENT);
  SetBkColor(t.dc(), RGB(0, 0, 255));
  SetTextColor(t.dc(), RGB(255, 0, 0));
  TextOut(t.dc(), 2, 3, "Ab", 2);
  // The background colour is set but must not appear anywhere in transparent mode.
  EXPECT_EQ(t.count(RGB(0, 0, 255)), 0);
  EXPECT_GT(t.count(RGB(255, 0, 0)), 10);
  // Monochrome: only the text colour and the old background appear.
  EXPECT_EQ(t.count(RGB(255, 0, 0)) + t.count(RGB(255, 255, 255)), 60 * 20);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  SelectObject(t.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(GdiText, UpdateCpUsesAndAdvancesTheCurrentPosition) {
  Canvas c(80, 20);
  HFONT font = dialog_font();
  SelectObject(c.dc(), font);
  SetBkMode(c.dc(), TRANSPARENT);
  const int w = LOWORD(GetTextExtent(c.dc(), "ab", 2));
  SetTextAlign(c.dc(), TA_UPDATECP);
  MoveTo(c.dc(), 5, 2);
  TextOut(c.dc(), 999, 999, "ab", 2);  // the coordinates are ignored
  POINT p;
  // Used to read the position: MoveToEx hands back the old point in p. It also moves to (0, 0),
  // which nothing later depends on.
  MoveToEx(c.dc(), 0, 0, &p);
  // Only x advances, by the width of the run; y stays on the line.
  EXPECT_EQ(p.x, 5 + w);
  EXPECT_EQ(p.y, 2);
  // The first glyph may have a small blank margin on its left, so ink may start at column 5, 6 or
  // 7.
  EXPECT_GE(c.ink_box().left, 5);
  EXPECT_LT(c.ink_box().left, 5 + 3);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// The Meter's two-pass drawing: ETO_OPAQUE fills the rectangle with the background
// colour and ETO_CLIPPED keeps the text inside it.
TEST(GdiText, ExtTextOutFillsAndClipsToItsRectangle) {
  Canvas c(60, 20);
  HFONT font = dialog_font();
  SelectObject(c.dc(), font);
  // Both passes centre the text on x = 30, the border between the two rectangles. The glyphs
  // therefore land on the same pixels each time, and the two halves join into one string.
  SetTextAlign(c.dc(), TA_CENTER | TA_TOP);
  SetBkMode(c.dc(), TRANSPARENT);
  const RECT bar{0, 0, 30, 20}, rest{30, 0, 60, 20};
  SetBkColor(c.dc(), RGB(0, 0, 255));
  SetTextColor(c.dc(), RGB(255, 255, 255));
  // White text on blue for columns 0 to 29. The second call swaps the colours for columns 30 to
  // 59, and neither may paint over the other's half.
  ASSERT_TRUE(ExtTextOut(c.dc(), 30, 3, ETO_CLIPPED | ETO_OPAQUE, &bar, "50%", 3, nullptr));
  SetBkColor(c.dc(), RGB(255, 255, 255));
  SetTextColor(c.dc(), RGB(0, 0, 255));
  ASSERT_TRUE(ExtTextOut(c.dc(), 30, 3, ETO_CLIPPED | ETO_OPAQUE, &rest, "50%", 3, nullptr));

  int white_in_bar = 0, blue_in_rest = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) {
      const COLORREF p = c.color(x, y);
      if (x < 30) {
        EXPECT_TRUE(p == RGB(0, 0, 255) || p == RGB(255, 255, 255)) << x << "," << y;
        // Counts text pixels: white is the text colour in the bar, blue in the rest. The
        // comparison adds 0 or 1.
        white_in_bar += p == RGB(255, 255, 255);
      } else {
        EXPECT_TRUE(p == RGB(0, 0, 255) || p == RGB(255, 255, 255)) << x << "," << y;
        blue_in_rest += p == RGB(0, 0, 255);
      }
    }
  EXPECT_GT(white_in_bar, 5);  // "5" and part of "0" inside the bar
  EXPECT_GT(blue_in_rest, 5);
  // Below half of the 600 pixels, so the bar was really filled with blue and not left white.
  EXPECT_LT(white_in_bar, 30 * 20 / 2);

  // Clipped to an empty rectangle, nothing is drawn at all.
  Canvas e(60, 20);
  SelectObject(e.dc(), font);
  // Zero width and height. The canvas is still in the default opaque mode, so the clip has to hold
  // back the background of the cell as well as the glyphs.
  const RECT none{10, 10, 10, 10};
  ExtTextOut(e.dc(), 0, 0, ETO_CLIPPED, &none, "Text", 4, nullptr);
  // A right edge of 0 is how an ink box with nothing in it shows up.
  EXPECT_EQ(e.ink_box().right, 0);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  SelectObject(e.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(GdiText, SpacingArrayPlacesEachCharacter) {
  HFONT font = dialog_font();
  // Draws on a canvas of its own and returns the ink. The font goes back to the stock one before
  // the canvas goes away, so the shared handle can be used by the next call and is deleted once,
  // after both.
  auto ink = [font](const char* text, const int* dx) {
    Canvas c(100, 20);
    SelectObject(c.dc(), font);
    SetBkMode(c.dc(), TRANSPARENT);
    ExtTextOut(c.dc(), 0, 0, 0, nullptr, text, static_cast<UINT>(std::strlen(text)), dx);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    return c.ink_box();
  };
  // Each entry is the distance from its character to the next one. The first 30 puts the second
  // "I" at x = 30; the last only moves past the end and adds no ink.
  const int dx[] = {30, 30};
  const RECT one = ink("I", nullptr);
  const RECT two = ink("II", dx);
  EXPECT_EQ(two.left, one.left);
  // The second glyph is the first one shifted by 30, so the right edge moves by exactly that much.
  EXPECT_EQ(two.right, one.right + 30);
  DeleteObject(font);
}

TEST(GdiText, TextPastEveryEdgeStaysInsideTheFramebuffer) {
  Canvas c(10, 10);
  // Underline and strikeout are both on, so the ruled lines have to be clipped as well as the
  // glyph bitmaps.
  HFONT big = CreateFont(-40, 0, 0, 0, FW_BOLD, 0, 1, 1, 0, 0, 0, 0, 0, "Helv");
  SelectObject(c.dc(), big);
  // The last two points lie 5 from the limits of a 32-bit int, where adding a glyph's width or
  // subtracting its ascent no longer fits.
  for (const POINT& p : {POINT{-20, -20}, POINT{5, 5}, POINT{-5, 8}, POINT{8, -30},
                         POINT{INT32_MAX - 5, 0}, POINT{INT32_MIN + 5, INT32_MIN + 5}}) {
    TextOut(c.dc(), p.x, p.y, "WMW", 3);
    // Centring subtracts half the width and the baseline subtracts the ascent, which pushes the
    // start further left and up than the first call did.
    SetTextAlign(c.dc(), TA_CENTER | TA_BASELINE);
    TextOut(c.dc(), p.x, p.y, "g&W", 3);
    // Puts the alignment back so that the first draw at the next point is placed from its top left
    // again.
    SetTextAlign(c.dc(), TA_LEFT);
  }
  EXPECT_TRUE(c.guards_intact());
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(big);
}

TEST(GdiText, BadArgumentsFail) {
  Canvas c(10, 10);
  EXPECT_FALSE(TextOut(0, 0, 0, "a", 1));
  EXPECT_FALSE(TextOut(c.dc(), 0, 0, nullptr, 1));
  EXPECT_FALSE(TextOut(c.dc(), 0, 0, "a", -1));
  // Zero characters is a success with nothing to draw, while a negative count is an error.
  EXPECT_TRUE(TextOut(c.dc(), 0, 0, "", 0));
  TEXTMETRIC tm;
  EXPECT_FALSE(GetTextMetrics(0, &tm));
  EXPECT_FALSE(GetTextMetrics(c.dc(), nullptr));
}

namespace {
// A resolver that finds no font for any request and leaves its output arguments untouched.
bool no_fonts(const std::string&, bool, bool, std::string*, int*) {
  return false;
}
}  // namespace

TEST(GdiText, MissingFontDrawsNothingAndKeepsEstimatedMetrics) {
  // Installed before the font is created and used, so that this font meets the failing lookup.
  detail::set_font_resolver_for_testing(no_fonts);
  Canvas c(40, 20);
  HFONT font = dialog_font();
  SelectObject(c.dc(), font);
  SetBkMode(c.dc(), TRANSPARENT);
  TEXTMETRIC tm;
  // The call fails, yet the structure is still filled with estimates, so layout code that ignores
  // the result gets usable sizes instead of zeros.
  EXPECT_FALSE(GetTextMetrics(c.dc(), &tm));
  EXPECT_GT(tm.tmHeight, 10);
  EXPECT_GT(tm.tmAveCharWidth, 3);
  EXPECT_FALSE(TextOut(c.dc(), 0, 0, "Hello", 5));
  RECT r{0, 0, 40, 20};
  // The result is not checked; the empty ink box below shows that this path drew nothing either.
  DrawText(c.dc(), "Hello", 5, &r, DT_LEFT);
  EXPECT_EQ(c.ink_box().right, 0);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  // Null brings back the normal lookup; left out, later tests in the same process would find no
  // fonts. The checks above are EXPECTs, which carry on after a failure, so this line is still
  // reached.
  detail::set_font_resolver_for_testing(nullptr);

  // Restored: the same font object resolves again and draws.
  Canvas d(40, 20);
  // A new handle with the same attributes, as the first one has been deleted.
  HFONT again = dialog_font();
  SelectObject(d.dc(), again);
  EXPECT_TRUE(GetTextMetrics(d.dc(), &tm));
  EXPECT_TRUE(TextOut(d.dc(), 0, 0, "Hello", 5));
  EXPECT_NE(d.ink_box().right, 0);
  SelectObject(d.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(again);
}

TEST(GdiText, StockFontsHaveClassicProportions) {
  struct Case {
    int stock;
    int ave_width;
    int weight;
    bool fixed;
  } cases[] = {
      {SYSTEM_FONT, 8, FW_BOLD, false},      // the bold system font, drawn heavy
      {ANSI_VAR_FONT, 6, FW_NORMAL, false},  // the 8-point dialog font
      {ANSI_FIXED_FONT, 8, FW_NORMAL, true},
      {OEM_FIXED_FONT, 8, FW_NORMAL, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stock);
    Canvas c(10, 10);
    SelectObject(c.dc(), GetStockObject(k.stock));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
    EXPECT_EQ(tm.tmAveCharWidth, k.ave_width);
    EXPECT_EQ(tm.tmWeight, k.weight);
    // The low pitch bit reads the other way round from its name: set means variable width, clear
    // means fixed.
    EXPECT_EQ((tm.tmPitchAndFamily & 1) == 0, k.fixed);
    if (k.fixed) {
      // The narrowest and widest letters take the same room only in a fixed-pitch font.
      EXPECT_EQ(LOWORD(GetTextExtent(c.dc(), "iiii", 4)), LOWORD(GetTextExtent(c.dc(), "WWWW", 4)));
    }
  }
}

// The system font (menus) is drawn heavy: the vertical stroke of "l" is two pixels wide
// on every row, where the dialog font's is one.
TEST(GdiText, TheSystemFontHasTwoPixelVerticalStrokes) {
  struct Case {
    int stock;
    std::size_t stroke;
  } cases[] = {{SYSTEM_FONT, 2}, {ANSI_VAR_FONT, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stock);
    Canvas c(12, 20);
    SelectObject(c.dc(), GetStockObject(k.stock));
    TextOut(c.dc(), 2, 1, "l", 1);
    int inked = 0;
    for (const std::string& row : c.rows()) {
      const std::size_t first = row.find('#');
      // Rows above and below the letter have no ink and are not measured.
      if (first == std::string::npos) continue;
      ++inked;
      // Length of the first run of ink: in "..##...." it starts at 2 and the next dot is at 4,
      // giving 2.
      EXPECT_EQ(row.find('.', first) - first, k.stroke) << row;
    }
    // At least 7 rows must have been measured; otherwise a blank canvas would pass without a
    // single comparison.
    EXPECT_GT(inked, 6);
  }
}

TEST(GdiText, UnderlinedAndStruckOutFontsRuleTheWholeRun) {
  for (bool strike : {false, true}) {
    SCOPED_TRACE(strike);
    Canvas c(60, 16);
    // One of the two flags is set on each pass, underline first and strikeout second, so each rule
    // is tested alone.
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, strike ? 0 : 1, strike ? 1 : 0, 0, 0, 0, 0,
                            0, "MS Sans Serif");
    SelectObject(c.dc(), font);
    SetBkMode(c.dc(), TRANSPARENT);
    const int w = LOWORD(GetTextExtent(c.dc(), "a b c", 5));
    TextOut(c.dc(), 3, 0, "a b c", 5);
    // Some row is inked across the whole advance of the run, spaces included.
    bool full_row = false;
    for (int y = 0; y < 16 && !full_row; ++y) {
      int n = 0;
      // The letters leave the spaces white, so n can reach w only on a row where a rule runs
      // through the whole advance.
      for (int x = 3; x < 3 + w; ++x) n += c.color(x, y) != RGB(255, 255, 255);
      full_row = n == w;
    }
    EXPECT_TRUE(full_row);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
}

TEST(GdiText, AnsiCodePageCharactersHaveGlyphs) {
  Canvas c(60, 16);
  HFONT font = dialog_font();
  SelectObject(c.dc(), font);
  // e acute (Latin-1) and the euro sign (0x80 in the Windows code page).
  for (const char* text : {"\xE9", "\x80", "\xB5"}) {
    // Goes through unsigned char first, because a signed char would turn 0xE9 into a huge number
    // instead of 233.
    SCOPED_TRACE(static_cast<unsigned>(static_cast<unsigned char>(text[0])));
    EXPECT_GT(LOWORD(GetTextExtent(c.dc(), text, 1)), 2);
    // A canvas for each character, so ink from the previous one cannot satisfy the check below.
    Canvas d(20, 16);
    SelectObject(d.dc(), font);
    TextOut(d.dc(), 2, 0, text, 1);
    EXPECT_GT(d.ink_box().right, 0);
    SelectObject(d.dc(), GetStockObject(SYSTEM_FONT));
  }
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}
