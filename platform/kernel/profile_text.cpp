// Line-by-line model of a private-profile file.
#include "platform/kernel/profile_text.h"

#include <algorithm>

namespace w16::detail {

std::string_view trim_blanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  std::size_t first = text.find_first_not_of(kBlanks);
  // Text made of blanks alone ends here; passing npos on to substr would throw std::out_of_range.
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  // Bytes outside A to Z pass unchanged, so non-ASCII letters match only byte for byte.
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
         });
}

// Splits at line feeds and keeps each line's CR as a flag, so contents() can put the same ending
// back. The text a=1, CR LF, b=2 gives two lines, the first with cr set. A final line feed adds no
// empty line after it.
ProfileText::ProfileText(std::string_view contents) {
  std::size_t pos = 0;
  while (pos < contents.size()) {
    std::size_t end = contents.find('\n', pos);
    if (end == std::string_view::npos) end = contents.size();
    std::string raw(contents.substr(pos, end - pos));
    pos = end + 1;
    bool cr = !raw.empty() && raw.back() == '\r';
    if (cr) raw.pop_back();
    // Tested before the line is added, so the first line alone decides m_crlf; with empty contents
    // it stays false.
    if (m_lines.empty()) m_crlf = cr;
    m_lines.push_back(parse(std::move(raw)));
    // parse hands back a line with cr false, so the flag can only be set afterwards.
    m_lines.back().cr = cr;
  }
}

ProfileText::Line ProfileText::parse(std::string raw) {
  Line line;
  line.raw = std::move(raw);
  // Looks at line.raw, since the parameter has been moved from. The name and value are stored as
  // copies, so the returned line does not depend on this view.
  std::string_view text = trim_blanks(line.raw);
  if (text.empty() || text.front() == ';') return line;
  if (text.front() == '[') {
    std::size_t close = text.find(']');
    line.kind = Kind::kSection;
    // A closing bracket at index 5, as in [Main], gives a count of 4. When there is none, npos
    // takes the rest of the line.
    line.name = trim_blanks(text.substr(1, close == std::string_view::npos ? close : close - 1));
    return line;
  }
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return line;
  std::string_view key = trim_blanks(text.substr(0, equals));
  if (key.empty()) return line;
  line.kind = Kind::kKey;
  line.name = key;
  line.value = trim_blanks(text.substr(equals + 1));
  return line;
}

ProfileText::Line ProfileText::make_line(std::string raw) const {
  Line line = parse(std::move(raw));
  line.cr = m_crlf;
  return line;
}

std::size_t ProfileText::section_end(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < m_lines.size() && m_lines[i].kind != Kind::kSection) ++i;
  return i;
}

// The range starts just after the header, so first - 1 is the header's own index, which set relies
// on. With the lines [A], x=1, [B] the range for A is 1 to 2; a header with nothing under it gives
// an empty range.
std::optional<std::pair<std::size_t, std::size_t>> ProfileText::find_section(
    std::string_view name) const {
  name = trim_blanks(name);
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (m_lines[i].kind == Kind::kSection && equal_ignoring_case(m_lines[i].name, name)) {
      return std::pair{i + 1, section_end(i)};
    }
  }
  return std::nullopt;
}

std::optional<std::string> ProfileText::value(std::string_view section,
                                              std::string_view key) const {
  auto range = find_section(section);
  if (!range) return std::nullopt;
  key = trim_blanks(key);
  for (std::size_t i = range->first; i < range->second; ++i) {
    const Line& line = m_lines[i];
    if (line.kind == Kind::kKey && equal_ignoring_case(line.name, key)) return line.value;
  }
  return std::nullopt;
}

std::vector<std::string> ProfileText::keys(std::string_view section) const {
  std::vector<std::string> names;
  auto range = find_section(section);
  if (!range) return names;
  for (std::size_t i = range->first; i < range->second; ++i) {
    const Line& line = m_lines[i];
    if (line.kind != Kind::kKey) continue;
    // Compares with each name listed so far, so the time grows with the square of the number of
    // distinct names.
    bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      return equal_ignoring_case(n, line.name);
    });
    if (!seen) names.push_back(line.name);
  }
  return names;
}

std::vector<std::string> ProfileText::sections() const {
  std::vector<std::string> names;
  for (const Line& line : m_lines) {
    if (line.kind != Kind::kSection) continue;
    bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      return equal_ignoring_case(n, line.name);
    });
    if (!seen) names.push_back(line.name);
  }
  return names;
}

// Goes by what find_section returns: without the section it appends a header and the key,
// otherwise it rewrites the first matching key or inserts a new one. Each line passes through
// parse again, so kind, name and value stay in step with raw.
void ProfileText::set(std::string_view section, std::string_view key, std::string_view value) {
  section = trim_blanks(section);
  key = trim_blanks(key);
  auto range = find_section(section);
  if (!range) {
    // A blank line keeps the new section apart from what the file held.
    if (!m_lines.empty() && !trim_blanks(m_lines.back().raw).empty()) {
      m_lines.push_back(make_line(""));
    }
    m_lines.push_back(make_line("[" + std::string(section) + "]"));
    m_lines.push_back(make_line(std::string(key) + "=" + std::string(value)));
    return;
  }
  std::size_t last_key = range->first - 1;  // the header, until a key follows
  for (std::size_t i = range->first; i < range->second; ++i) {
    Line& line = m_lines[i];
    if (line.kind == Kind::kKey && equal_ignoring_case(line.name, key)) {
      // The key keeps the spelling it has in the file; only its value changes.
      bool cr = line.cr;
      // The new text is built from line.name before the assignment replaces the line. Blanks
      // around the old name and equals sign are not kept, and cr comes back false, hence the saved
      // copy.
      line = parse(line.name + "=" + std::string(value));
      line.cr = cr;
      return;
    }
    // With [A], x=1, a blank line and [B], last_key ends as 1 and the new key goes in at index 2,
    // ahead of the blank line.
    if (line.kind == Kind::kKey) last_key = i;
  }
  // After the section's last key, so blank lines and comments that lead into the next
  // section stay with it.
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(last_key + 1),
                 make_line(std::string(key) + "=" + std::string(value)));
}

void ProfileText::erase_key(std::string_view section, std::string_view key) {
  auto range = find_section(section);
  if (!range) return;
  key = trim_blanks(key);
  auto first = m_lines.begin() + static_cast<std::ptrdiff_t>(range->first);
  auto last = m_lines.begin() + static_cast<std::ptrdiff_t>(range->second);
  // remove_if moves the lines to keep forward in their order; erase then drops the leftovers up to
  // last, so the sections that follow are untouched.
  m_lines.erase(std::remove_if(first, last,
                               [&](const Line& line) {
                                 return line.kind == Kind::kKey &&
                                        equal_ignoring_case(line.name, key);
                               }),
                last);
}

void ProfileText::erase_section(std::string_view section) {
  section = trim_blanks(section);
  std::size_t i = 0;
  while (i < m_lines.size()) {
    if (m_lines[i].kind == Kind::kSection && equal_ignoring_case(m_lines[i].name, section)) {
      // The index stays put after an erase: the line that followed the section now has it, and may
      // be another header of the same name.
      m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i),
                    m_lines.begin() + static_cast<std::ptrdiff_t>(section_end(i)));
    } else {
      ++i;
    }
  }
}

std::string ProfileText::contents() const {
  std::string out;
  for (const Line& line : m_lines) {
    out += line.raw;
    // Each line gets a break, so a last line that was read without one is written with one.
    out += line.cr ? "\r\n" : "\n";
  }
  return out;
}

}  // namespace w16::detail
