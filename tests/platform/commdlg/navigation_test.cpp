// Moving about: the directory tree, typed directories and patterns, the drive box, long
// paths and directories that cannot be read.
#include <unistd.h>

#include <filesystem>

#include "tests/platform/commdlg/commdlg_fixture.h"

namespace commdlg_test {
namespace {

using w16::testing::PressKey;
using w16::testing::TypeText;
using Navigation = FileDialogTest;

// The index of the row with that text in the directory list, -1 for none.
int Row(HWND d, const std::string& text) {
  auto rows = FileDialogTest::Items(d, lst2);
  auto it = std::find(rows.begin(), rows.end(), text);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

TEST_F(Navigation, DoubleClicksAndTypedDirectoriesMoveThroughTheTree) {
  File("top.bmp");
  File("tiles/inner.bmp");
  File("tiles/deeper/deep.bmp");
  Folder("other");
  ASSERT_EQ(symlink(Path("tiles/deeper").c_str(), Path("shortcut").c_str()), 0);
  std::vector<std::vector<std::string>> lists;
  std::vector<std::string> labels;
  auto note = [&](HWND d) {
    lists.push_back(Items(d, lst1));
    labels.push_back(Text(d, stc1));
  };
  BOOL ok = Run({
      [&](HWND d) { ClickItem(d, lst2, Row(d, "tiles"), true); },
      [&](HWND d) {
        note(d);
        // The tree now ends with the open "tiles" and its closed "deeper".
        EXPECT_EQ(Items(d, lst2).back(), "deeper");
        EXPECT_EQ(static_cast<int>(SendDlgItemMessage(d, lst2, LB_GETCURSEL, 0, 0)),
                  Row(d, "tiles"));
        TypeName(d, "..");
      },
      [&](HWND d) {
        note(d);
        TypeName(d, "shortcut");  // a link to a directory is a directory
      },
      [&](HWND d) {
        note(d);
        TypeName(d, "~");
      },
      [&](HWND d) {
        note(d);
        TypeName(d, Path("tiles/"));
      },
      [&](HWND d) {
        note(d);
        // An ancestor row of the tree: back to the root of the test tree.
        SetFocus(GetDlgItem(d, lst2));
        SendDlgItemMessage(d, lst2, LB_SETCURSEL, static_cast<WPARAM>(Row(d, "tiles") - 1), 0);
        PressKey(VK_RETURN);  // Enter in the directory list opens the row
      },
      [&](HWND d) {
        note(d);
        TypeName(d, "tiles/deeper/deep.bmp");
      },
  });
  ASSERT_TRUE(ok);
  using V = std::vector<std::string>;
  ASSERT_EQ(lists.size(), 6u);
  EXPECT_EQ(lists[0], V{"inner.bmp"});
  EXPECT_EQ(lists[1], V{"top.bmp"});
  EXPECT_EQ(lists[2], V{"deep.bmp"});
  EXPECT_EQ(labels[2].substr(labels[2].size() - 8), "shortcut");  // the path as walked
  EXPECT_EQ(lists[3], V{"top.bmp"});
  EXPECT_EQ(lists[4], V{"inner.bmp"});
  EXPECT_EQ(lists[5], V{"top.bmp"});
  EXPECT_EQ(std::string(file_), Path("tiles/deeper/deep.bmp"));
  // The chosen file's directory is now the current one.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), Path("tiles/deeper"));
}

TEST_F(Navigation, TypedPatternsRefilterAndMayNameADirectory) {
  File("a.bmp");
  File("notes.txt");
  File("read.ME");
  File("tiles/t1.bmp");
  File("tiles/t2.txt");
  std::vector<std::vector<std::string>> lists;
  Run({
      [&](HWND d) { TypeName(d, "*.txt;*.me"); },
      [&](HWND d) {
        lists.push_back(Items(d, lst1));
        TypeName(d, "tiles/*.txt");
      },
      [&](HWND d) {
        lists.push_back(Items(d, lst1));
        EXPECT_EQ(Text(d, edt1), "*.txt");
        PressKey(VK_ESCAPE);
      },
  });
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0], (std::vector<std::string>{"notes.txt", "read.ME"}));
  EXPECT_EQ(lists[1], (std::vector<std::string>{"t2.txt"}));
}

TEST_F(Navigation, TheDriveBoxGoesToThePlaceChosen) {
  File("home.bmp");
  File("deep/down/d.bmp");
  ofn_.lpstrInitialDir = "deep/down";  // relative to the current directory
  std::vector<std::string> before, after;
  Run({
      [&](HWND d) {
        before = Items(d, lst1);
        PressKey('V', input::kAlt);
        PressKey(VK_HOME);  // the root comes first
      },
      [&](HWND d) {
        EXPECT_EQ(Text(d, stc1), "/");
        // Back home: the item that shows the home folder.
        auto places = Items(d, cmb2);
        auto home = std::find(places.begin(), places.end(), root_) - places.begin();
        SendDlgItemMessage(d, cmb2, CB_SETCURSEL, static_cast<WPARAM>(home), 0);
        SendMessage(d, WM_COMMAND, cmb2, MAKELPARAM(GetDlgItem(d, cmb2), CBN_SELCHANGE));
        after = Items(d, lst1);
        PressKey(VK_ESCAPE);
      },
  });
  EXPECT_EQ(before, (std::vector<std::string>{"d.bmp"}));
  EXPECT_EQ(after, (std::vector<std::string>{"home.bmp"}));
}

TEST_F(Navigation, ALongPathIsShortenedInTheLabelAndReturnedWhenItFits) {
  std::string deep;
  while (deep.size() < 300) deep += "a-folder-with-a-long-name/";
  deep += "end/";
  std::string file = File(deep + "far.bmp");
  ASSERT_GT(file.size(), 300u);
  std::vector<char> big(1024, '\0');
  ofn_.lpstrFile = big.data();
  ofn_.nMaxFile = static_cast<DWORD>(big.size());
  ofn_.lpstrInitialDir = Path(deep).c_str();
  std::string initial = Path(deep);
  ofn_.lpstrInitialDir = initial.c_str();
  std::string label;
  int labelWidth = 0, textWidth = 0;
  BOOL ok = Run({[&](HWND d) {
    label = Text(d, stc1);
    HWND l = GetDlgItem(d, stc1);
    RECT r;
    GetClientRect(l, &r);
    labelWidth = r.right;
    HDC dc = GetDC(l);
    SelectObject(dc, static_cast<HFONT>(SendMessage(d, WM_GETFONT, 0, 0)));
    SIZE s;
    GetTextExtentPoint(dc, label.c_str(), static_cast<int>(label.size()), &s);
    textWidth = s.cx;
    ReleaseDC(l, dc);
    ClickItem(d, lst1, 0, true);
  }});
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::string(big.data()), file);
  EXPECT_NE(label.find("..."), std::string::npos) << label;
  EXPECT_EQ(label, "/tmp/.../end");
  EXPECT_LE(textWidth, labelWidth);
}

TEST_F(Navigation, ADirectoryThatCannotBeReadIsReportedAndTheDialogStaysWhereItWas) {
  File("here.bmp");
  Folder("vanishing");
  HWND box = 0, boxOwner = 0;
  std::vector<std::string> after;
  Run({
      [&](HWND d) {
        // The directory goes away after it was listed: entering it fails as an
        // unreadable one does.
        std::filesystem::remove(Path("vanishing"));
        ClickItem(d, lst2, static_cast<int>(Items(d, lst2).size()) - 1, true);
      },
      [&](HWND active) {
        box = active;
        boxOwner = GetWindow(active, GW_OWNER);
        PressKey(VK_RETURN);
      },
      [&](HWND d) {
        after = Items(d, lst1);
        PressKey(VK_ESCAPE);
      },
  });
  EXPECT_NE(box, dialog_);
  EXPECT_EQ(boxOwner, dialog_);
  EXPECT_EQ(after, (std::vector<std::string>{"here.bmp"}));
}

}  // namespace
}  // namespace commdlg_test
