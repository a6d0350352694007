// Reading a private-profile file line by line, in chunks.
#include "platform/kernel/profile_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace w16::detail {
namespace {

// The three bytes of the UTF-8 mark. trim_blanks does not take them off, so a first line such as
// [Main] would not begin with '[' until without_mark has removed them.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view without_mark(std::string_view text, bool at_start) {
  if (at_start && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  return text;
}

// Resets kind, name and value first, since callers pass the same ProfileLine again and again. The
// views it stores point into text, so they last no longer than the reader's chunk or m_long behind
// them.
void parse(ProfileLine& line, std::string_view text) {
  text = trim_blanks(text);
  line.kind = ProfileLineKind::kOther;
  line.name = {};
  line.value = {};
  if (text.empty() || text.front() == ';') return;
  if (text.front() == '[') {
    std::size_t close = text.find(']');
    line.kind = ProfileLineKind::kSection;
    // For [Main] close is 5, so four characters from index 1 give Main, and text after the bracket
    // is dropped. Without a closing bracket the count is npos and the rest of the line is the
    // name.
    line.name = trim_blanks(text.substr(1, close == std::string_view::npos ? close : close - 1));
    return;
  }
  // The first equals sign splits the line: a=b=c has the name a and the value b=c.
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return;
  std::string_view key = trim_blanks(text.substr(0, equals));
  if (key.empty()) return;
  line.kind = ProfileLineKind::kKey;
  line.name = key;
  line.value = trim_blanks(text.substr(equals + 1));
}

}  // namespace

std::string_view trim_blanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (end > first && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(first, end - first);
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
         });
}

// Called only once the chunk is used up, so m_base can move on by its full length. The new bytes
// overwrite the old ones, which ends the life of views into m_chunk.
bool ProfileLineReader::fill() {
  m_base += m_end;
  m_pos = 0;
  m_end = 0;
  for (;;) {
    ssize_t n = ::read(m_fd, m_chunk, sizeof m_chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) m_failed = true;
    if (n <= 0) {
      // Set after a failure too, so later calls stop at the m_eof test instead of reading again.
      m_eof = true;
      return false;
    }
    m_end = static_cast<std::size_t>(n);
    return true;
  }
}

bool ProfileLineReader::read_raw(std::string_view& raw, bool& at_start) {
  m_long.clear();
  raw = {};
  bool ended = false;  // a line feed was found
  bool started = false;
  for (;;) {
    if (m_pos == m_end && (m_eof || !fill())) break;
    if (!started) {
      // Worked out after fill, when m_base and m_pos describe the line's own first byte, and once
      // per line.
      at_start = m_base + m_pos == 0;
      started = true;
    }
    // Most lines are short: a plain loop finds their end sooner than memchr starts up.
    const char* start = m_chunk + m_pos;
    const char* stop = m_chunk + m_end;
    const char* p = start;
    while (p != stop && *p != '\n') ++p;
    const bool found = p != stop;
    const auto length = static_cast<std::size_t>(p - start);
    if (found && m_long.empty()) {
      raw = std::string_view(start, length);  // the whole line lies in this chunk
    } else {
      // If a chunk ends after Wid, m_long holds Wid; the next chunk adds th=640, and the line is
      // returned from m_long as Width=640.
      m_long.append(start, length);
    }
    m_pos += length;
    if (found) {
      ++m_pos;
      ended = true;
      break;
    }
  }
  if (!m_long.empty()) raw = m_long;
  // A line cut short by a failed read is dropped rather than passed off as whole.
  if (m_failed) return false;
  // An empty line counts because its line feed was found; a last line without a line feed counts
  // because it has text.
  return ended || !raw.empty();  // else the end of the file
}

bool ProfileLineReader::next(ProfileLine& line) {
  std::string_view raw;
  bool at_start = false;
  if (!read_raw(raw, at_start)) return false;
  line.cr = !raw.empty() && raw.back() == '\r';
  // The CR must go before parsing: trim_blanks keeps it, so it would end up in the value.
  if (line.cr) raw.remove_suffix(1);
  line.raw = raw;
  parse(line, without_mark(raw, at_start));
  ++m_count;
  return true;
}

bool ProfileLineReader::next_content(ProfileLine& line) {
  for (;;) {
    // Blank lines and the blanks that start a line cannot matter to a read.
    for (;;) {
      if (m_pos == m_end && (m_eof || !fill())) return false;
      const char c = m_chunk[m_pos];
      if (c != '\n' && c != ' ' && c != '\t') break;
      ++m_pos;
    }
    std::string_view raw;
    bool at_start = false;
    if (!read_raw(raw, at_start)) return false;
    line.cr = !raw.empty() && raw.back() == '\r';
    if (line.cr) raw.remove_suffix(1);
    line.raw = without_mark(raw, at_start);
    if (!line.raw.empty() && line.raw.front() != ';') {
      parse(line, line.raw);
      return true;
    }
  }
}

bool ProfileLineReader::next_header(ProfileLine& line) {
  // Every other read ends after a line feed, so this starts at the start of a line.
  bool at_line_start = true;
  for (;;) {
    if (m_pos == m_end && (m_eof || !fill())) return false;
    const char* p = m_chunk + m_pos;
    const char* end = m_chunk + m_end;
    bool candidate = false;
    while (p != end) {
      if (at_line_start) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\n') {
          ++p;
          continue;
        }
        // A header, or a byte-order mark that may come before one.
        if (c == '[' || (c == kByteOrderMark[0] && m_base + (p - m_chunk) == 0)) {
          candidate = true;
          break;
        }
        // Stays false across a refill, so a '[' that opens the next chunk in the middle of a line
        // is not taken for a header.
        at_line_start = false;
      }
      while (p != end && *p != '\n') ++p;
      if (p != end) {
        ++p;
        at_line_start = true;
      }
    }
    // Leaves the candidate's first byte unread, so next_content gets the line from there.
    m_pos = static_cast<std::size_t>(p - m_chunk);
    if (!candidate) continue;
    if (!next_content(line)) return false;
    // The text behind a byte-order mark may turn out not to be a header; the search then goes on
    // at the next line.
    if (line.kind == ProfileLineKind::kSection) return true;
  }
}

}  // namespace w16::detail
