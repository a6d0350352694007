// The resource registry: templates found by name without regard to case, or by integer id.
#include "platform/user/resources.h"

#include <gtest/gtest.h>

#include "platform/user/user.h"

namespace {

using namespace w16;

// Sets just the name and the caption. The controls list stays empty, and the replacement test
// below relies on that when it checks that the old controls are gone.
DialogTemplate Named(const char* name, const char* caption) {
  DialogTemplate t;
  t.name = name;
  t.caption = caption;
  return t;
}

class DialogResources : public ::testing::Test {
 protected:
  // The registry is shared by the whole process, so it is emptied before and after each test.
  // Otherwise the not-found cases could meet templates left by other tests.
  void SetUp() override { ClearResourceTemplates(); }
  void TearDown() override { ClearResourceTemplates(); }
};

TEST_F(DialogResources, NamesMatchWithoutRegardToCaseAndIdsAsHashNumbers) {
  RegisterDialogTemplate(Named("OPTIONS", "Sterex Options"));
  // An integer id is looked up under its number written after a hash sign, so MAKEINTRESOURCE(7)
  // and the string "#7" must reach this same entry.
  RegisterDialogTemplate(Named("#7", "By id"));
  RegisterMenuTemplate(MenuTemplate{"STOP", {{"&Stop!", 20, MF_STRING, {}}}});

  struct Case {
    LPCSTR name;
    const char* caption;  // null: not found
  } cases[] = {
      {"OPTIONS", "Sterex Options"},
      {"Options", "Sterex Options"},
      {"oPtIoNs", "Sterex Options"},
      {MAKEINTRESOURCE(7), "By id"},
      {"#7", "By id"},
      {"OPTION", nullptr},
      {MAKEINTRESOURCE(8), nullptr},
      {nullptr, nullptr},
      {"", nullptr},
  };
  // Failures print the index, not the name: a name may be null or a small integer dressed as a
  // pointer, which cannot be streamed as text.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const DialogTemplate* t = FindDialogTemplate(cases[i].name);
    if (cases[i].caption) {
      ASSERT_NE(t, nullptr) << i;
      EXPECT_EQ(t->caption, cases[i].caption) << i;
    } else {
      EXPECT_EQ(t, nullptr) << i;
    }
  }
  // Menus and dialogs are separate tables.
  EXPECT_EQ(FindDialogTemplate("stop"), nullptr);
  const MenuTemplate* stop = FindMenuTemplate("Stop");
  ASSERT_NE(stop, nullptr);
  ASSERT_EQ(stop->items.size(), 1u);
  EXPECT_EQ(stop->items[0].id, 20);
}

TEST_F(DialogResources, RegisteringANameAgainReplacesTheTableAndKeepsACopy) {
  DialogTemplate t = Named("Select", "First");
  t.controls.push_back(DialogItem{"button", 1, 0, 0, 0, 10, 10, "&OK"});
  RegisterDialogTemplate(t);
  // The caller's object changes after registration, yet the lookup must still give "First".
  t.caption = "changed after registering";
  EXPECT_EQ(FindDialogTemplate("select")->caption, "First");

  RegisterDialogTemplate(Named("SELECT", "Second"));
  const DialogTemplate* now = FindDialogTemplate("Select");
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->caption, "Second");
  // The first "Select" had one button. An empty list here shows that the new template replaced the
  // old one whole, with nothing merged.
  EXPECT_TRUE(now->controls.empty());

  ClearResourceTemplates();
  EXPECT_EQ(FindDialogTemplate("Select"), nullptr);
}

}  // namespace
