// DrawText: formatted text in a rectangle: prefix ("&") processing, line breaks, word
// wrapping, horizontal and (single-line) vertical alignment, tab expansion, measuring.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/text.h"

namespace w16 {
namespace {

using i64 = std::int64_t;

constexpr int kTabChars = 8;  // tab stops every eight average character widths

struct Line {
  int start = 0;
  int count = 0;
  i64 width = 0;
};

// The displayed characters: "&x" marks x as the mnemonic, "&&" is one "&", a lone "&" at
// the end shows nothing.
void strip_prefixes(const unsigned char* text, int count, bool process,
                    std::vector<unsigned char>* chars, std::vector<std::uint8_t>* marks) {
  for (int i = 0; i < count; ++i) {
    bool mark = false;
    if (process && text[i] == '&') {
      if (++i == count) break;
      mark = text[i] != '&';
    }
    chars->push_back(text[i]);
    marks->push_back(mark ? 1 : 0);
  }
}

class Layout {
 public:
  Layout(detail::FontInstance& font, const std::vector<unsigned char>& chars, bool expand_tabs)
      : font_(font), chars_(chars), tab_width_(expand_tabs ? kTabChars * font.ave_char_width : 0) {}

  // Width of chars [start, start + count) laid out from a line start.
  i64 width(int start, int count) const {
    i64 x = 0;
    for (int i = start; i < start + count; ++i) x = advance(x, chars_[i]);
    return x;
  }

  i64 advance(i64 x, unsigned char c) const {
    if (c == '\t' && tab_width_ > 0) return (x / tab_width_ + 1) * tab_width_;
    return x + font_.glyph(c).advance;
  }

  bool expands_tabs() const { return tab_width_ > 0; }

  // Splits [start, end) into lines no wider than `limit` at spaces; a word wider than
  // the limit keeps a line of its own. The spaces at a break are dropped.
  void wrap(int start, int end, i64 limit, std::vector<Line>* lines) const {
    int line_start = start;
    while (true) {
      int fit_end = -1;  // end of the last word that fits
      int i = line_start;
      while (i < end) {
        int word = i;
        while (word < end && chars_[word] == ' ') ++word;
        int word_end = word;
        while (word_end < end && chars_[word_end] != ' ') ++word_end;
        if (word_end == word) break;  // only spaces are left
        if (fit_end >= 0 && width(line_start, word_end - line_start) > limit) break;
        fit_end = word_end;
        i = word_end;
      }
      if (fit_end < 0) fit_end = end;  // an empty or all-space paragraph
      lines->push_back(Line{line_start, fit_end - line_start, 0});
      int next = fit_end;
      while (next < end && chars_[next] == ' ') ++next;
      if (next >= end) return;
      line_start = next;
    }
  }

 private:
  detail::FontInstance& font_;
  const std::vector<unsigned char>& chars_;
  i64 tab_width_;
};

std::vector<Line> break_lines(const Layout& layout, const std::vector<unsigned char>& chars,
                              UINT format, i64 limit) {
  std::vector<Line> lines;
  const int n = static_cast<int>(chars.size());
  if (format & DT_SINGLELINE) {
    lines.push_back(Line{0, n, 0});
  } else {
    int start = 0;
    while (true) {
      int end = start;
      while (end < n && chars[end] != '\r' && chars[end] != '\n') ++end;
      if (format & DT_WORDBREAK)
        layout.wrap(start, end, limit, &lines);
      else
        lines.push_back(Line{start, end - start, 0});
      if (end >= n) break;
      start = end + ((chars[end] == '\r' && end + 1 < n && chars[end + 1] == '\n') ? 2 : 1);
      if (start >= n) break;  // a final line break adds no empty line
    }
  }
  for (Line& line : lines) line.width = layout.width(line.start, line.count);
  return lines;
}

}  // namespace

int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
  detail::DeviceContext* d = detail::dc_of(dc);
  if (!d || !rect || (!text && count != 0)) return 0;
  if (count < 0) count = static_cast<int>(std::strlen(text));
  detail::Font& font = detail::selected_font(*d);
  detail::FontInstance& f = detail::font_instance(font);

  std::vector<unsigned char> chars;
  std::vector<std::uint8_t> marks;
  strip_prefixes(reinterpret_cast<const unsigned char*>(text), count, (format & DT_NOPREFIX) == 0,
                 &chars, &marks);
  const Layout layout(f, chars, (format & DT_EXPANDTABS) != 0);
  const i64 box_width = i64{rect->right} - rect->left;
  const std::vector<Line> lines = break_lines(layout, chars, format, box_width);

  const i64 line_height = f.height;
  const i64 height = line_height * static_cast<i64>(lines.size());
  i64 top = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = rect->top + (i64{rect->bottom} - rect->top - line_height) / 2;
    else if (format & DT_BOTTOM)
      top = i64{rect->bottom} - line_height;
  }
  const i64 result = top - rect->top + height;

  if (format & DT_CALCRECT) {
    i64 widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    rect->right = static_cast<int>(std::min<i64>(rect->left + widest, INT32_MAX));
    rect->bottom = static_cast<int>(std::min<i64>(rect->top + height, INT32_MAX));
    return static_cast<int>(std::clamp<i64>(height, 0, INT32_MAX));
  }

  const RECT clip =
      (format & DT_NOCLIP)
          ? d->clip
          : detail::clip_wide(
                detail::to_device(*d, rect->left, rect->top, rect->right, rect->bottom), d->clip);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    i64 left = rect->left;
    if (format & DT_CENTER)
      left += (box_width - line.width) / 2;
    else if (format & DT_RIGHT)
      left = rect->right - line.width;
    const i64 line_top = top + static_cast<i64>(i) * line_height;
    const i64 x = left + d->origin.x, y = line_top + d->origin.y;
    if (line.count == 0) continue;
    if (!layout.expands_tabs()) {
      detail::TextRun run;
      run.text = chars.data() + line.start;
      run.count = line.count;
      run.mnemonic = marks.data() + line.start;
      detail::draw_text_run(*d, font, x, y, run, clip);
      continue;
    }
    // With tab expansion each stretch between tabs is drawn at its tab stop.
    i64 pen = 0;
    int seg = line.start;
    const int end = line.start + line.count;
    while (seg < end) {
      int seg_end = seg;
      while (seg_end < end && chars[seg_end] != '\t') ++seg_end;
      detail::TextRun run;
      run.text = chars.data() + seg;
      run.count = seg_end - seg;
      run.mnemonic = marks.data() + seg;
      if (run.count > 0) detail::draw_text_run(*d, font, x + pen, y, run, clip);
      pen += layout.width(seg, seg_end - seg);
      if (seg_end < end) pen = layout.advance(pen, '\t');
      seg = seg_end + 1;
    }
  }
  return static_cast<int>(std::clamp<i64>(result, INT32_MIN, INT32_MAX));
}

}  // namespace w16
