// Lays a topic out for the viewer: words wrapped to the window's width, in the title,
// heading and body fonts, with the places of the jumps for painting and hit-testing.
#pragma once

#include <string>
#include <vector>

#include "platform/help/help_file.h"
#include "platform/types.h"

namespace w16::help {

enum class FontKind { Title, Heading, Body, Jump };

// The viewer's fonts, one per kind (Jump is the body font underlined).
struct FontSet {
  HFONT fonts[4] = {};
  HFONT of(FontKind kind) const { return fonts[static_cast<int>(kind)]; }
};

// One piece of text drawn at (x, y), its cell's top left, in topic coordinates.
struct Run {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string text;
  FontKind font = FontKind::Body;
  int jump = -1;  // index into Layout::jumps, or -1
};

struct Jump {
  std::string target;
  std::vector<int> runs;  // indices into Layout::runs
};

struct Layout {
  std::vector<Run> runs;
  std::vector<Jump> jumps;
  std::vector<RECT> bullets;  // the list items' bullets
  int height = 0;             // of the whole topic, margins included
  int line_height = 0;        // of a body line, the unit of line scrolling
};

inline constexpr int kMargin = 8;
inline constexpr int kListIndent = 20;

// `width` is the text area's width in pixels; words wider than it stand on their own line.
Layout lay_out_topic(const Topic& topic, int width, HDC dc, const FontSet& fonts);

// The jump at a point in topic coordinates, or -1.
int jump_at(const Layout& layout, POINT p);

}  // namespace w16::help
