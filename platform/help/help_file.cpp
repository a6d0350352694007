// Parses the help file format described in help_file.h.
#include "platform/help/help_file.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

namespace w16::help {
namespace {

// Turns help text into a HelpFile, or into the first fault found and its line number.
// load_help_file checks and reads the file, and the Parser then takes it line by line: directives
// open topics or add keywords and headings, while other text gathers in one open block that
// end_block moves into the newest topic. Throughout the parser an empty optional means success,
// and a Failure ends the parse at once, so a half-built file is not handed out. Jump targets are
// checked after the last line, because a jump may name a later topic.
struct Failure {
  int line;
  std::string reason;
};

// Compares against ASCII ranges, so the locale has no influence and accented Latin-1 letters are
// refused.
bool is_id_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// Strips spaces only, which is enough for parsed lines because tabs have already become spaces.
// The result is a view into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Splits "word rest" at the first space.
std::pair<std::string_view, std::string_view> split_word(std::string_view s) {
  s = trim(s);
  const std::size_t space = s.find(' ');
  // An empty second part is how callers notice a missing argument.
  if (space == std::string_view::npos) return {s, {}};
  return {s.substr(0, space), trim(s.substr(space + 1))};
}

void append_text(std::vector<Span>& spans, std::string text, std::string target) {
  if (text.empty()) return;
  // Neighbouring plain pieces merge into one span, while jumps stay separate even when two of them
  // touch.
  if (target.empty() && !spans.empty() && spans.back().target.empty()) {
    spans.back().text += text;
  } else {
    spans.push_back(Span{std::move(text), std::move(target)});
  }
}

// Keeps the line of the jump, so that a target found missing at the end of the parse is reported
// where it was written.
struct PendingJump {
  std::string target;
  int line;
};

// Serves for one run only, since run() moves the finished file out. It holds a view, so the text
// must outlive the parser.
class Parser {
 public:
  explicit Parser(std::string_view text) : m_text(text) {}

  ParseResult run() {
    ParseResult result;
    if (auto failure = parse_all()) {
      result.line = failure->line;
      result.reason = failure->reason;
      return result;
    }
    result.ok = true;
    result.file = std::move(m_file);
    return result;
  }

 private:
  std::optional<Failure> parse_all() {
    std::size_t pos = 0;
    int number = 0;
    bool have_header = false;
    while (pos < m_text.size()) {
      std::size_t end = m_text.find('\n', pos);
      // A last line without a line feed is still parsed; pos then passes the end and stops the
      // loop.
      if (end == std::string_view::npos) end = m_text.size();
      std::string_view line = m_text.substr(pos, end - pos);
      pos = end + 1;
      ++number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      std::string clean;
      for (char c : line) {
        // The unsigned value matters: as a signed char, Latin-1 bytes from 0x80 up would be
        // negative and count as control characters. A CR anywhere but at the line's end is refused
        // here.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
          clean += ' ';
        } else if (byte < 0x20 || byte == 0x7F) {
          return Failure{number, "the line holds a control character"};
        } else {
          clean += c;
        }
      }
      // Only a '#' in the first column makes a comment. The line is skipped before parse_line sees
      // it, so a comment inside a paragraph does not end that paragraph.
      if (!clean.empty() && clean[0] == '#') continue;
      if (!have_header) {
        if (trim(clean).empty()) continue;
        auto [word, rest] = split_word(clean);
        if (word != ".help" || rest.empty())
          return Failure{number,
                         "this is not a help file: it must begin with \".help\" "
                         "and the viewer's caption"};
        m_file.caption = std::string(rest);
        have_header = true;
        continue;
      }
      if (auto failure = parse_line(clean, number)) return failure;
    }
    if (!have_header) return Failure{number, "the file is empty"};
    // The last block is still open here and must be stored before check_last_topic looks for
    // blocks.
    end_block();
    if (m_file.topics.empty()) return Failure{number, "the file has no topics"};
    if (auto failure = check_last_topic(number)) return failure;
    for (const PendingJump& jump : m_jumps) {
      if (m_file.find_topic(jump.target) < 0)
        return Failure{jump.line, "a jump names the topic \"" + jump.target +
                                      "\", which the file does not have"};
    }
    return std::nullopt;
  }

  std::optional<Failure> parse_line(const std::string& line, int number) {
    const std::string_view text = line;
    if (trim(text).empty()) {
      end_block();
      return std::nullopt;
    }
    if (text[0] == '.') return parse_directive(text, number);
    // This test guarantees that a block is opened only when a topic exists, which end_block relies
    // on when it calls topics.back().
    if (m_file.topics.empty()) return Failure{number, "text stands before the first \".topic\""};
    if (text.size() >= 2 && text[0] == '-' && text[1] == ' ') {
      end_block();
      m_block = Block{BlockKind::ListItem, {}};
      return add_text(text.substr(2), number);
    }
    if (!m_block) {
      // The rfind from position 0 is a "starts with" test for the two spaces that continue a list
      // item.
      m_block = Block{BlockKind::Paragraph, {}};
    } else if (m_block->kind == BlockKind::ListItem && text.rfind("  ", 0) != 0) {
      end_block();  // an unindented line after an item starts a paragraph
      m_block = Block{BlockKind::Paragraph, {}};
    } else {
      // A joined line is set off by one space: "one" followed by "two" reads "one two".
      append_text(m_block->spans, " ", "");
    }
    return add_text(trim(text), number);
  }

  std::optional<Failure> parse_directive(std::string_view text, int number) {
    auto [word, rest] = split_word(text);
    // The open block is closed before the directive acts; otherwise the last paragraph of one
    // topic would land in the topic pushed below.
    end_block();
    if (word == ".topic") {
      if (!m_file.topics.empty())
        if (auto failure = check_last_topic(number)) return failure;
      auto [id, title] = split_word(rest);
      if (id.empty() || title.empty()) return Failure{number, "\".topic\" needs an id and a title"};
      for (char c : id)
        if (!is_id_char(c))
          return Failure{number, "a topic id may hold only letters, digits, '_' and '-'"};
      if (m_file.find_topic(id) >= 0)
        return Failure{number, "the topic id \"" + std::string(id) + "\" is used twice"};
      m_file.topics.push_back(Topic{std::string(id), std::string(title), {}, {}});
      m_topic_line = number;
      return std::nullopt;
    }
    if (m_file.topics.empty())
      return Failure{number, "\"" + std::string(word) + "\" stands before the first \".topic\""};
    if (word == ".keywords") {
      std::string_view list = rest;
      // Each pass cuts off one keyword. "a, b," gives "a" and "b", since nothing is left after the
      // last comma, while "a,,b" is refused for the empty keyword between.
      while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view keyword = trim(list.substr(0, comma));
        if (keyword.empty()) return Failure{number, "a keyword is empty"};
        m_file.topics.back().keywords.emplace_back(keyword);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
      }
      if (m_file.topics.back().keywords.empty())
        return Failure{number, "\".keywords\" needs at least one keyword"};
      return std::nullopt;
    }
    if (word == ".heading") {
      if (rest.empty()) return Failure{number, "\".heading\" needs a text"};
      // A heading is opened and closed within its own line, so text on the next line starts a
      // paragraph instead of joining it.
      m_block = Block{BlockKind::Heading, {}};
      auto failure = add_text(rest, number);
      end_block();
      return failure;
    }
    return Failure{number, "unknown directive \"" + std::string(word) + "\""};
  }

  // Adds text with its jumps and escapes to the open block.
  std::optional<Failure> add_text(std::string_view text, int number) {
    // Collects plain characters until a jump or the end flushes them, which keeps the spans in
    // reading order. "See {Setup|inst} now" becomes "See ", the jump "Setup" to inst, and " now".
    // A block must be open.
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\\') {
        if (i + 1 >= text.size() ||
            (text[i + 1] != '{' && text[i + 1] != '}' && text[i + 1] != '\\'))
          return Failure{number, "a backslash must be followed by {, } or \\"};
        // The increment steps over the escaped character, so a brace taken from an escape is not
        // read as the start or end of a jump.
        plain += text[++i];
      } else if (c == '}') {
        return Failure{number, "a \"}\" closes no jump"};
      } else if (c == '{') {
        const std::size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos)
          return Failure{number, "a jump is not closed with \"}\""};
        const std::string_view inner = text.substr(i + 1, close - i - 1);
        if (inner.find('{') != std::string_view::npos || inner.find('\\') != std::string_view::npos)
          return Failure{number, "a jump holds \"{\" or a backslash"};
        // The first bar splits the jump. Further bars stay in the target, which then matches no
        // topic, because ids cannot contain one.
        const std::size_t bar = inner.find('|');
        if (bar == std::string_view::npos)
          return Failure{number, "a jump needs \"|\" between its text and its topic"};
        const std::string_view shown = trim(inner.substr(0, bar));
        const std::string_view target = trim(inner.substr(bar + 1));
        if (shown.empty() || target.empty())
          return Failure{number, "a jump needs both a text and a topic"};
        append_text(m_block->spans, std::move(plain), "");
        // A moved-from string has no specified content, so it is emptied before more text is
        // collected.
        plain.clear();
        append_text(m_block->spans, std::string(shown), std::string(target));
        m_jumps.push_back(PendingJump{std::string(target), number});
        i = close;
      } else {
        plain += c;
      }
    }
    append_text(m_block->spans, std::move(plain), "");
    return std::nullopt;
  }

  // Needs at least one topic. Reports the line where the topic began rather than the line where
  // its lack of text was noticed.
  std::optional<Failure> check_last_topic(int number) {
    if (m_file.topics.back().blocks.empty())
      return Failure{m_topic_line ? m_topic_line : number,
                     "the topic \"" + m_file.topics.back().id + "\" has no text"};
    return std::nullopt;
  }

  void end_block() {
    if (!m_block) return;
    // Trailing spaces of the last line are dropped, and a block of nothing is no block.
    std::vector<Span>& spans = m_block->spans;
    // Goes back through plain spans and stops at a jump or at remaining text. For the item "-
    // {Setup|inst} " the final " " span disappears and the jump stays.
    while (!spans.empty() && spans.back().target.empty()) {
      std::string& t = spans.back().text;
      while (!t.empty() && t.back() == ' ') t.pop_back();
      if (!t.empty()) break;
      spans.pop_back();
    }
    if (!spans.empty()) m_file.topics.back().blocks.push_back(std::move(*m_block));
    m_block.reset();
  }

  std::string_view m_text;
  HelpFile m_file;
  std::optional<Block> m_block;
  std::vector<PendingJump> m_jumps;
  int m_topic_line = 0;
};

}  // namespace

int HelpFile::find_topic(std::string_view id) const {
  for (std::size_t i = 0; i < topics.size(); ++i)
    if (topics[i].id == id) return static_cast<int>(i);
  return -1;
}

int HelpFile::find_keyword(std::string_view keyword) const {
  // The copy supplies the terminating null that strcasecmp needs and a view does not promise.
  const std::string wanted(trim(keyword));
  for (std::size_t i = 0; i < topics.size(); ++i)
    for (const std::string& k : topics[i].keywords)
      if (::strcasecmp(k.c_str(), wanted.c_str()) == 0) return static_cast<int>(i);
  return -1;
}

ParseResult parse_help_text(std::string_view text) {
  return Parser(text).run();
}

ParseResult load_help_file(const std::string& path) {
  ParseResult refused;
  struct stat st;
  // Refusing everything but regular files before opening avoids, for example, waiting on a pipe
  // that has no writer.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    refused.reason = "the file cannot be read";
    return refused;
  }
  if (static_cast<std::size_t>(st.st_size) > kMaxHelpFileBytes) {
    refused.reason = "the file is too large to be a help file";
    return refused;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that failed to open has its fail bit set without end-of-file, so it is caught here
  // instead of passing for an empty file.
  if (!in.good() && !in.eof()) {
    refused.reason = "the file cannot be read";
    return refused;
  }
  // The size is tested again on the bytes read, because the file may have grown since stat.
  if (text.size() > kMaxHelpFileBytes) {
    refused.reason = "the file is too large to be a help file";
    return refused;
  }
  return parse_help_text(text);
}

}  // namespace w16::help
