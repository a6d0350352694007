// Word wrapping of topics.
#include "platform/help/help_layout.h"

#include <algorithm>

#include "platform/gdi/gdi.h"

namespace w16::help {
namespace {

// Wraps a topic's words into positioned runs and finds the jump under a point. lay_out_topic walks
// the title and blocks from top to bottom and gives each its own LineBuilder, which appends runs
// to the shared Layout and returns the y below its last line. A builder must be ended with
// finish(), since runs get their height only when their line closes. Measuring changes the DC's
// selected font, which lay_out_topic restores at the end.
class LineBuilder {
 public:
  LineBuilder(Layout& layout, HDC dc, const FontSet& fonts, int left, int right)
      : m_layout(layout), m_dc(dc), m_fonts(fonts), m_left(left), m_right(right), m_x(left) {}

  // Places the words of one span; `span_key` tells spans apart so that the words of one
  // span on one line become one run.
  void add_span(const std::string& text, FontKind font, int jump, int span_key) {
    std::size_t pos = 0;
    bool space_before = !text.empty() && text[0] == ' ';
    while (pos < text.size()) {
      while (pos < text.size() && text[pos] == ' ') {
        space_before = true;
        ++pos;
      }
      if (pos >= text.size()) break;
      std::size_t end = text.find(' ', pos);
      if (end == std::string::npos) end = text.size();
      add_word(text.substr(pos, end - pos), font, jump, span_key, space_before);
      space_before = false;
      pos = end;
      if (pos < text.size()) space_before = true;
    }
    // A trailing space is remembered for the next span: "See " before a jump keeps its gap, while
    // "(" before a jump stays attached to it.
    m_pending_space = space_before || (!text.empty() && text.back() == ' ');
  }

  // Ends the line (if any text is on it) and returns the y below it.
  int finish() {
    if (m_line_has_text) new_line();
    return m_y;
  }

  void set_y(int y) { m_y = y; }
  int y() const { return m_y; }

 private:
  int measure(FontKind font, const std::string& text) {
    SelectObject(m_dc, m_fonts.of(font));
    SIZE size{};
    GetTextExtentPoint(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
    // Measuring also raises the height of the current line, so the tallest font used decides it.
    m_height = std::max(m_height, static_cast<int>(size.cy));
    return size.cx;
  }

  void add_word(const std::string& word, FontKind font, int jump, int key, bool space_before) {
    space_before = space_before || m_pending_space;
    m_pending_space = false;
    const int space = m_line_has_text && space_before ? measure(font, " ") : 0;
    const int width = measure(font, word);
    // With right = 100, m_x = 80, a space of 4 and a word of 20, the end would be 104, so the word
    // wraps; ending exactly at 100 still fits. The first word on a line is placed whatever its
    // width.
    if (m_line_has_text && m_x + space + width > m_right) {
      new_line();
      measure(font, word);  // the new line's height
    } else if (m_line_has_text) {
      m_x += space;
    }
    Run* last = m_layout.runs.empty() ? nullptr : &m_layout.runs.back();
    if (last && m_line_has_text && m_last_key == key && last->y == m_y) {
      // The same span on the same line: one run, measured whole.
      last->text += (space ? " " : "") + word;
      // Measuring the joined text resets m_x from the run's start, so the layout follows the width
      // of the string as a whole.
      last->width = measure(font, last->text);
      m_x = last->x + last->width;
    } else {
      Run run;
      run.x = m_x;
      run.y = m_y;
      run.width = width;
      run.text = word;
      run.font = font;
      run.jump = jump;
      m_layout.runs.push_back(run);
      // A jump that wraps has one run per line. Indices are stored because growing the vector
      // could invalidate pointers.
      if (jump >= 0)
        m_layout.jumps[static_cast<std::size_t>(jump)].runs.push_back(
            static_cast<int>(m_layout.runs.size() - 1));
      m_line_runs.push_back(m_layout.runs.size() - 1);
      m_x += width;
    }
    m_last_key = key;
    m_line_has_text = true;
  }

  void new_line() {
    // Heights are set only now, because a later word on the line could still have raised them.
    for (std::size_t i : m_line_runs) m_layout.runs[i].height = m_height;
    m_line_runs.clear();
    m_y += m_height;
    m_x = m_left;
    m_height = 0;
    m_line_has_text = false;
    // Span keys start at 0, so -1 matches none and the next line starts a new run.
    m_last_key = -1;
  }

  Layout& m_layout;
  HDC m_dc;
  const FontSet& m_fonts;
  int m_left;
  int m_right;
  int m_x;
  int m_y = 0;
  int m_height = 0;
  bool m_line_has_text = false;
  bool m_pending_space = false;
  int m_last_key = -1;
  std::vector<std::size_t> m_line_runs;
};

int line_height_of(HDC dc, HFONT font) {
  SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  return tm.tmHeight + tm.tmExternalLeading;
}

}  // namespace

Layout lay_out_topic(const Topic& topic, int width, HDC dc, const FontSet& fonts) {
  Layout layout;
  const HGDIOBJ old_font = SelectObject(dc, fonts.of(FontKind::Body));
  layout.line_height = std::max(1, line_height_of(dc, fonts.of(FontKind::Body)));
  const int gap = layout.line_height / 2;
  // Keeps the right edge beyond the margin in a very narrow window: width 10 gives 9 instead of 2.
  // Words then stand one to a line.
  const int right = std::max(kMargin + 1, width - kMargin);
  int key = 0;
  int y = kMargin;

  auto place = [&](const std::vector<Span>& spans, FontKind plain, int left) {
    LineBuilder line(layout, dc, fonts, left, right);
    line.set_y(y);
    for (const Span& span : spans) {
      int jump = -1;
      FontKind font = plain;
      if (!span.target.empty()) {
        // The jump is entered before its words are placed, because add_word writes run indices
        // into it.
        layout.jumps.push_back(Jump{span.target, {}});
        jump = static_cast<int>(layout.jumps.size() - 1);
        font = FontKind::Jump;
      }
      line.add_span(span.text, font, jump, key++);
    }
    y = line.finish();
  };

  place({Span{topic.title, ""}}, FontKind::Title, kMargin);
  y += gap;
  for (std::size_t i = 0; i < topic.blocks.size(); ++i) {
    const Block& block = topic.blocks[i];
    switch (block.kind) {
      case BlockKind::Heading:
        y += gap;
        place(block.spans, FontKind::Heading, kMargin);
        break;
      case BlockKind::ListItem: {
        // For a line height of 16 the bullet is 4 pixels square and starts 6 below y, centred on
        // the item's first line.
        const int bullet = std::max(2, layout.line_height / 4);
        const int top = y + (layout.line_height - bullet) / 2;
        layout.bullets.push_back(RECT{kMargin + 4, top, kMargin + 4 + bullet, top + bullet});
        place(block.spans, FontKind::Body, kMargin + kListIndent);
        break;
      }
      case BlockKind::Paragraph:
        place(block.spans, FontKind::Body, kMargin);
        break;
    }
    // The items of one list stand closer together than paragraphs.
    const bool in_list = block.kind == BlockKind::ListItem && i + 1 < topic.blocks.size() &&
                         topic.blocks[i + 1].kind == BlockKind::ListItem;
    // With a line height of 16 the gap is 8 between blocks but 2 between list items; the last item
    // gets the full gap.
    y += in_list ? gap / 3 : gap;
  }
  layout.height = y + kMargin;
  SelectObject(dc, old_font);
  return layout;
}

int jump_at(const Layout& layout, POINT p) {
  for (const Run& run : layout.runs) {
    if (run.jump < 0) continue;
    // Right and bottom edges are excluded, so a point on the border between touching runs belongs
    // to only one.
    if (p.x >= run.x && p.x < run.x + run.width && p.y >= run.y && p.y < run.y + run.height)
      return run.jump;
  }
  return -1;
}

}  // namespace w16::help
