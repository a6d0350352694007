// The help file parser: what a good file becomes, and a refusal with its line and reason
// for each rule a broken file can break.
#include "platform/help/help_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace w16::help;

// Feeds help text to the parser, and files to the loader in front of it, and checks the
// ParseResult: either a tree of topics, blocks and spans, or a refusal with a line and a reason.
// This sample serves three tests: one spells out its exact structure, one damages it byte by byte,
// and one loads it from disk. A change here therefore needs matching changes in the first test. It
// mixes both line endings and has a jump to a topic defined further down.
constexpr char kGood[] =
    "# a comment before the header\n"
    ".help Test Help\n"
    ".topic index Contents\n"
    ".keywords start, Index\n"
    "First line of a paragraph\n"
    "  joined with the second; see {Other topic|other}.\n"
    "\n"
    ".heading A heading\n"
    "- an item\n"
    "  that goes on\n"
    "- a second item with \\{braces\\} and a \\\\\r\n"
    "after the list\n"
    ".topic other Other topic\n"
    "Back to the {contents|index}.\n";

TEST(HelpFileParse, GoodFileGivesTopicsBlocksAndJumps) {
  const ParseResult r = parse_help_text(kGood);
  ASSERT_TRUE(r.ok) << r.line << ": " << r.reason;
  EXPECT_EQ(r.file.caption, "Test Help");
  ASSERT_EQ(r.file.topics.size(), 2u);
  const Topic& index = r.file.topics[0];
  EXPECT_EQ(index.id, "index");
  EXPECT_EQ(index.title, "Contents");
  // A paragraph, a heading, two list items and a closing paragraph. The .keywords line makes no
  // block.
  ASSERT_EQ(index.blocks.size(), 5u);

  const Block& para = index.blocks[0];
  EXPECT_EQ(para.kind, BlockKind::Paragraph);
  ASSERT_EQ(para.spans.size(), 3u);
  // The two source lines are joined by a single space, and the second line's indent is dropped.
  EXPECT_EQ(para.spans[0].text, "First line of a paragraph joined with the second; see ");
  // In {text|id} the part before the bar is shown and the part after it is the target.
  EXPECT_EQ(para.spans[1].text, "Other topic");
  EXPECT_EQ(para.spans[1].target, "other");
  EXPECT_EQ(para.spans[2].text, ".");

  EXPECT_EQ(index.blocks[1].kind, BlockKind::Heading);
  EXPECT_EQ(index.blocks[1].spans[0].text, "A heading");
  EXPECT_EQ(index.blocks[2].kind, BlockKind::ListItem);
  EXPECT_EQ(index.blocks[2].spans[0].text, "an item that goes on");
  // Backslash escapes are resolved, and the carriage return that ends this source line does not
  // reach the text.
  EXPECT_EQ(index.blocks[3].spans[0].text, "a second item with {braces} and a \\");
  // A line without an indent ends the list, even with no blank line between.
  EXPECT_EQ(index.blocks[4].kind, BlockKind::Paragraph);
  EXPECT_EQ(index.blocks[4].spans[0].text, "after the list");

  EXPECT_EQ(r.file.find_topic("other"), 1);
  EXPECT_EQ(r.file.find_topic("nothing"), -1);
  // Keywords match regardless of case, and the next check shows that outer spaces are ignored.
  // Both lookups return a topic's index, or -1.
  EXPECT_EQ(r.file.find_keyword("INDEX"), 0);
  EXPECT_EQ(r.file.find_keyword(" start "), 0);
  // "other" is a topic id, and ids are not searched as keywords.
  EXPECT_EQ(r.file.find_keyword("other"), -1);
}

TEST(HelpFileParse, BrokenFilesAreRefusedWithTheLineAndTheReason) {
  struct Case {
    const char* text;
    // Counted from 1; 0 means there is no line to point at. A fault found late still names its
    // source: a topic without text gives its own .topic line, and an unknown jump target gives the
    // line of the jump.
    int line;
    const char* reason;  // a part of the reason
  };
  const Case cases[] = {
      {"", 0, "empty"},
      {"# only a comment\n\n", 2, "empty"},
      {"BM\x36\x04\x00\x00", 1, "control character"},
      {"Sterex help\n.topic a A\ntext\n", 1, "not a help file"},
      {".help\n", 1, "not a help file"},
      {".help H\n", 1, "no topics"},
      {".help H\ntext first\n", 2, "before the first"},
      {".help H\n.heading x\n", 2, "before the first"},
      {".help H\n.topic\n", 2, "needs an id and a title"},
      {".help H\n.topic lonely\n", 2, "needs an id and a title"},
      {".help H\n.topic a/b Title\nx\n", 2, "only letters"},
      {".help H\n.topic a A\nx\n.topic a Again\ny\n", 4, "used twice"},
      {".help H\n.topic a A\n.topic b B\ny\n", 2, "has no text"},
      {".help H\n.topic a A\nx\n.topic b B\n", 4, "has no text"},
      {".help H\n.topic a A\n.bold x\n", 3, "unknown directive"},
      {".help H\n.topic a A\n.heading\n", 3, "needs a text"},
      {".help H\n.topic a A\n.keywords one,,two\nx\n", 3, "keyword is empty"},
      {".help H\n.topic a A\n.keywords\nx\n", 3, "at least one keyword"},
      {".help H\n.topic a A\nsee {this|a\n", 3, "not closed"},
      {".help H\n.topic a A\nsee this}\n", 3, "closes no jump"},
      {".help H\n.topic a A\nsee {this}\n", 3, "needs \"|\""},
      {".help H\n.topic a A\nsee {|a}\n", 3, "both a text and a topic"},
      {".help H\n.topic a A\nsee {x|}\n", 3, "both a text and a topic"},
      {".help H\n.topic a A\nsee {x{y|a}\n", 3, "holds"},
      {".help H\n.topic a A\na \\n b\n", 3, "backslash"},
      {".help H\n.topic a A\nends with \\\n", 3, "backslash"},
      {".help H\n.topic a A\nok\n\nsee {it|missing}\n", 5, "\"missing\""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const ParseResult r = parse_help_text(c.text);
    EXPECT_FALSE(r.ok) << i;
    EXPECT_EQ(r.line, c.line) << i << ": " << r.reason;
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << i << ": " << r.reason;
  }
  constexpr char kNul[] = ".help H\n.topic a A\nnul \0 inside\n";
  // The length is passed because construction from a plain pointer would stop at the NUL and leave
  // a valid file. The - 1 drops the literal's own terminator.
  const ParseResult nul = parse_help_text(std::string(kNul, sizeof kNul - 1));
  EXPECT_FALSE(nul.ok);
  EXPECT_EQ(nul.line, 3);
}

// Every prefix and every single-byte corruption of a good file either parses or is
// refused with a line inside the file; under the sanitizers this also shows that no input
// reads or writes out of bounds.
TEST(HelpFileParse, DamagedCopiesOfAGoodFileNeverBreakTheParser) {
  const std::string good = kGood;
  // The sample has 14 newlines, and damage can turn one more byte into a newline, so 15 is the
  // highest line a refusal may name.
  const int lines = static_cast<int>(std::count(good.begin(), good.end(), '\n')) + 1;
  // Damaged text may still be valid, so success passes; only a refusal is examined.
  auto check = [&](const std::string& text, std::size_t i) {
    const ParseResult r = parse_help_text(text);
    if (!r.ok) {
      EXPECT_GE(r.line, 0) << i;
      EXPECT_LE(r.line, lines) << i;
      EXPECT_FALSE(r.reason.empty()) << i;
    }
  };
  // Runs from the empty text up to and including the whole sample.
  for (std::size_t n = 0; n <= good.size(); ++n) check(good.substr(0, n), n);
  for (std::size_t i = 0; i < good.size(); ++i) {
    // The characters with a meaning in the format, plus a NUL and a byte outside ASCII.
    for (char c : {'{', '}', '|', '\\', '.', '\n', '\0', '\xff'}) {
      std::string damaged = good;
      damaged[i] = c;
      check(damaged, i);
    }
  }
}

// A uniquely named folder that lives as long as the object and is removed with its contents.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sterex-help-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    m_path = pattern;
  }
  ~TempFolder() {
    // With an error code remove_all reports failures instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

TEST(HelpFileLoad, UnreadableOrOversizedFilesAreRefusedBeforeParsing) {
  TempFolder dir;
  EXPECT_EQ(load_help_file(dir / "missing.hlp").reason, "the file cannot be read");
  std::filesystem::create_directory(dir / "folder.hlp");
  // A directory exists and may even open, so the failed read has to be noticed too.
  EXPECT_EQ(load_help_file(dir / "folder.hlp").reason, "the file cannot be read");

  { std::ofstream(dir / "huge.hlp") << ".help H\n"; }
  // Grows the file to one byte over the limit. The added bytes are zeros, which the parser would
  // refuse as well, so the reason is checked to show that the size was tested first.
  std::filesystem::resize_file(dir / "huge.hlp", kMaxHelpFileBytes + 1);
  const ParseResult huge = load_help_file(dir / "huge.hlp");
  EXPECT_FALSE(huge.ok);
  EXPECT_EQ(huge.line, 0);
  EXPECT_NE(huge.reason.find("too large"), std::string::npos);

  { std::ofstream(dir / "good.hlp", std::ios::binary) << kGood; }
  EXPECT_TRUE(load_help_file(dir / "good.hlp").ok);
}

}  // namespace
