// Sterex's own help file: it is found by its name as the program gives it, parses, every
// topic can be reached from the index and lays out within the window, and every jump of
// every topic, followed from the keyboard, arrives at its topic.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/help/help_file.h"
#include "platform/kernel/data_dirs.h"
#include "tests/platform/help/help_fixture.h"

namespace help_test {
namespace {

using HelpText = HelpFixture;

TEST_F(HelpText, EveryTopicIsReachableAndEveryJumpArrives) {
  const std::string path = w16::find_data_file("STEREX.HLP");
  ASSERT_FALSE(path.empty());
  const help::ParseResult parsed = help::load_help_file(path);
  ASSERT_TRUE(parsed.ok) << "line " << parsed.line << ": " << parsed.reason;
  const help::HelpFile& file = parsed.file;
  EXPECT_EQ(file.caption, "Sterex Help");

  // The program's own call opens the index.
  ASSERT_TRUE(WinHelp(0, "STEREX.HLP", HELP_INDEX, 0));
  wt::RunUntilIdle();
  EXPECT_EQ(Topic(), file.topics[0].id);

  std::set<std::string> reached{file.topics[0].id};
  std::vector<std::string> queue{file.topics[0].id};
  const char* shots = std::getenv("STEREX_HELP_SHOTS");  // to look at every topic
  for (std::size_t t = 0; t < file.topics.size(); ++t) {
    const help::Topic& topic = file.topics[t];
    help::show_help_topic(file, path, "STEREX.HLP", static_cast<int>(t));
    wt::RunUntilIdle();
    const help::Layout* layout = help::help_viewer_layout();
    ASSERT_NE(layout, nullptr);
    RECT pane{};
    GetClientRect(GetDlgItem(Viewer(), help::kTextPane), &pane);
    std::size_t words = 0;
    for (const help::Run& run : layout->runs) {
      words += !run.text.empty();
      EXPECT_LE(run.x + run.width, pane.right) << topic.id << ": " << run.text;
    }
    EXPECT_GT(words, 1u) << topic.id;
    if (shots) wt::SaveWindowShot(Viewer(), std::string(shots) + "/" + topic.id + ".png");

    const std::size_t jumps = layout->jumps.size();
    for (std::size_t j = 0; j < jumps; ++j) {
      help::show_help_topic(file, path, "STEREX.HLP", static_cast<int>(t));
      for (std::size_t k = 0; k <= j; ++k) wt::PressKey(VK_TAB);
      wt::RunUntilIdle();
      const std::string target = help::help_viewer_layout()->jumps[j].target;
      wt::PressKey(VK_RETURN);
      wt::RunUntilIdle();
      EXPECT_EQ(Topic(), target) << "jump " << j << " of " << topic.id;
      reached.insert(target);
    }
  }
  for (const help::Topic& topic : file.topics)
    EXPECT_TRUE(reached.count(topic.id)) << topic.id << " has no jump to it";
}

}  // namespace
}  // namespace help_test
