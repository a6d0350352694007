// The order of sorted lists: by letter first, accents and case only to break ties.
#include "platform/user/controls/text_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/w16.h"
#include "tests/platform/user/controls/control_fixture.h"

namespace control_test {
namespace {

using w16::detail::CompareListText;
using w16::detail::FoldCase;

TEST(TextOrder, AccentedLettersSortBesideTheirBaseLetter) {
  // Latin-1 texts in the order a sorted list keeps them.
  const std::vector<std::string> expected = {
      "\xC4"
      "pfel",  // Äpfel: "apfel" comes before "apple"
      "apple",
      "B\xC4"
      "UME",  // the same letters: upper case first
      "b\xE4"
      "ume",
      "\xC9"
      "b\xE8"
      "ne",  // Ébène beside the other e's
      "\xE9"
      "b\xE8"
      "ne",
      "ebony",
      "elm",
      "\xD8"
      "re",
      "stra\xDF"
      "e",
      "Tile",
      "tile",
      "TILE2",
      "zebra",
  };
  std::vector<std::string> shuffled = expected;
  std::reverse(shuffled.begin(), shuffled.end());
  std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
  std::stable_sort(shuffled.begin(), shuffled.end(),
                   [](const std::string& a, const std::string& b) {
                     return CompareListText(a.c_str(), b.c_str()) < 0;
                   });
  EXPECT_EQ(shuffled, expected);
  EXPECT_EQ(CompareListText("same", "same"), 0);
  EXPECT_LT(CompareListText("a", "ab"), 0);
  EXPECT_EQ(FoldCase(0xC9), 0xE9);
  EXPECT_EQ(FoldCase(0xD7), 0xD7);  // the multiplication sign has no case
  EXPECT_EQ(FoldCase('Q'), 'q');
}

using TextOrderInList = ControlTest;

TEST_F(TextOrderInList, ASortedListBoxKeepsThatOrder) {
  HWND list = Make("listbox", "", WS_CHILD | WS_VISIBLE | LBS_SORT, 1, 0, 0, 100, 100);
  for (const char* s : {"zebra",
                        "\xC9"
                        "b\xE8"
                        "ne",
                        "elm", "apple", "ebony"})
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  std::vector<std::string> got;
  for (int i = 0; i < 5; ++i) {
    char text[32];
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    got.push_back(text);
  }
  const std::string ebene =
      "\xC9"
      "b\xE8"
      "ne";
  EXPECT_EQ(got, (std::vector<std::string>{"apple", ebene, "ebony", "elm", "zebra"}));
}

}  // namespace
}  // namespace control_test
