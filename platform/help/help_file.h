// A help file in the layer's own text format, and its parser.
//
// The format, line by line (Latin-1 text; a CR before the LF is ignored):
//
//   .help <caption>          first line that is not a comment: the viewer's caption
//   # ...                    a comment, anywhere
//   .topic <id> <title>      starts a topic; the id is letters, digits, '_' and '-',
//                            unique in the file; the first topic is the index
//   .keywords <k>, <k>, ...  words that find the topic (HELP_KEY), without regard to case
//   .heading <text>          a heading inside the topic
//   - <text>                 an item of a bulleted list
//   <text>                   a paragraph; following lines join it until a blank line, a
//                            directive or a list item; a line indented by two spaces
//                            after a list item continues that item
//   (blank line)             ends a paragraph or list item
//
// In text, {shown text|topic-id} is a jump to another topic, and \{, \} and \\ stand for
// the characters themselves. Every jump must name a topic of the file. A file that breaks
// any rule is refused as a whole with the number of the first line at fault and why.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace w16::help {

// A run of text; a jump when target is not empty.
struct Span {
  std::string text;
  std::string target;
};

enum class BlockKind { Paragraph, Heading, ListItem };

struct Block {
  BlockKind kind = BlockKind::Paragraph;
  std::vector<Span> spans;
};

struct Topic {
  std::string id;
  std::string title;
  std::vector<std::string> keywords;
  std::vector<Block> blocks;
};

struct HelpFile {
  std::string caption;
  std::vector<Topic> topics;

  // The index of the topic with that id, or -1.
  int find_topic(std::string_view id) const;
  // The first topic with that keyword (without regard to case), or -1.
  int find_keyword(std::string_view keyword) const;
};

struct ParseResult {
  bool ok = false;
  HelpFile file;
  int line = 0;        // the first line at fault (from 1), when not ok
  std::string reason;  // why, in words for the user
};

// Files larger than this are refused before they are read.
inline constexpr std::size_t kMaxHelpFileBytes = 4 * 1024 * 1024;

ParseResult parse_help_text(std::string_view text);

// Reads and parses the file; a file that cannot be read, or is too large, is refused with
// line 0 and the reason.
ParseResult load_help_file(const std::string& path);

}  // namespace w16::help
