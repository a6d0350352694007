// A small sample of the dialog font, saved as a PNG for a person to look at, and one
// pixel golden of a label.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "canvas.h"

using namespace w16;
using gdi_test::Canvas;

namespace {

HFONT dialog_font(int weight = FW_NORMAL) {
  return CreateFont(-11, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
}

}  // namespace

TEST(GdiSample, DialogTextSampleIsWrittenAsPng) {
  Canvas c(260, 114, RGB(192, 192, 192));
  HFONT font = dialog_font();
  HFONT bold = dialog_font(FW_BOLD);
  HDC dc = c.dc();
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  RECT r{4, 4, 256, 20};
  DrawText(dc, "File &Name:  Dri&ves:  Fish && Chips", -1, &r, DT_LEFT);
  // Engraved label: a white copy one pixel right and below, black on top.
  SetTextColor(dc, RGB(255, 255, 255));
  r = RECT{5, 21, 257, 37};
  DrawText(dc, "Rows:  Eye Distance (mm)", -1, &r, DT_LEFT);
  SetTextColor(dc, RGB(0, 0, 0));
  r = RECT{4, 20, 256, 36};
  DrawText(dc, "Rows:  Eye Distance (mm)", -1, &r, DT_LEFT);
  SelectObject(dc, bold);
  TextOut(dc, 4, 38, "Output Picture 0123456789", 25);
  SelectObject(dc, font);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 0, 255));
  SetTextColor(dc, RGB(255, 255, 255));
  const RECT bar{4, 56, 130, 72};
  SetTextAlign(dc, TA_CENTER);
  ExtTextOut(dc, 130, 58, ETO_OPAQUE | ETO_CLIPPED, &bar, "50%", 3, nullptr);
  SetBkColor(dc, RGB(255, 255, 255));
  SetTextColor(dc, RGB(0, 0, 255));
  const RECT rest{130, 56, 256, 72};
  ExtTextOut(dc, 130, 58, ETO_OPAQUE | ETO_CLIPPED, &rest, "50%", 3, nullptr);
  SetTextAlign(dc, TA_LEFT);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOut(dc, 4, 76, "The quick brown fox jumps over gyp.", 35);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));  // the menu bar's font
  RECT menu{4, 94, 256, 110};
  DrawText(dc, "&File  &Generate  &Options  &Help", -1, &menu, DT_SINGLELINE);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  DeleteObject(bold);
  EXPECT_TRUE(c.save_png(std::string(GDI_TEST_OUTPUT_DIR) + "/dialog_text_sample.png"));
}

// "Rows:" in the dialog font, as FreeType's monochrome hinting draws it.
TEST(GdiSample, RowsLabelMatchesItsGolden) {
  Canvas c(34, 13);
  HFONT font = dialog_font();
  SelectObject(c.dc(), font);
  TextOut(c.dc(), 0, 0, "Rows:", 5);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  const std::string path = std::string(GDI_TEST_GOLDEN_DIR) + "/rows_label.txt";
  std::ifstream in(path);
  std::stringstream golden;
  golden << in.rdbuf();
  if (std::getenv("GDI_UPDATE_GOLDEN")) std::ofstream(path) << c.ascii();
  EXPECT_EQ(c.ascii(), golden.str()) << "golden " << path;
}
