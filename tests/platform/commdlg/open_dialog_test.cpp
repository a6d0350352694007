// Opening files with the mouse and the keyboard in the program's layout: the lists as
// filled, what a choice writes into the record, non-ASCII names, and the hook.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "tests/platform/commdlg/commdlg_fixture.h"

namespace commdlg_test {
namespace {

using w16::testing::PressKey;
using w16::testing::TypeText;
using OpenDialog = FileDialogTest;

TEST_F(OpenDialog, AClickNamesTheFileAndADoubleClickOpensIt) {
  File("b.bmp");
  File("TILE.BMP");
  File("a.bmp");
  File("notes.txt");
  File(".hidden.bmp");
  Folder("sub");
  Folder("patterns");
  std::vector<std::string> files, folders, types, places;
  std::string name, label;
  BOOL ok = Run({
      [&](HWND d) {
        files = Items(d, lst1);
        folders = Items(d, lst2);
        types = Items(d, cmb1);
        places = Items(d, cmb2);
        name = Text(d, edt1);
        label = Text(d, stc1);
        ClickItem(d, lst1, 2);
      },
      [&](HWND d) {
        EXPECT_EQ(Text(d, edt1), "TILE.BMP");
        ClickItem(d, lst1, 1, true);
      },
  });
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ownerDisabled_);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(files, (std::vector<std::string>{"a.bmp", "b.bmp", "TILE.BMP"}));
  // The path from the root, then the subdirectories.
  std::vector<std::string> tree{"/"};
  for (const auto& part : std::filesystem::path(root_.substr(1))) tree.push_back(part.string());
  tree.push_back("patterns");
  tree.push_back("sub");
  EXPECT_EQ(folders, tree);
  EXPECT_EQ(types, (std::vector<std::string>{"Bitmap Files( *.BMP )", "DIB Files( *.DIB )"}));
  EXPECT_EQ(places.front(), "/");
  EXPECT_NE(std::find(places.begin(), places.end(), root_), places.end());  // home
  EXPECT_EQ(name, "*.bmp");  // an empty file name shows the pattern
  EXPECT_EQ(label.back(), root_.back());

  std::string chosen = Path("b.bmp");
  EXPECT_EQ(std::string(file_), chosen);
  EXPECT_EQ(std::string(title_), "b.bmp");
  EXPECT_EQ(ofn_.nFileOffset, chosen.size() - 5);
  EXPECT_EQ(ofn_.nFileExtension, chosen.size() - 3);
  EXPECT_EQ(ofn_.nFilterIndex, 1u);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(OpenDialog, TypedNamesEnterOpensAndEscapeCancels) {
  File("tile.bmp");
  File("pattern.dib");
  int focusAtStart = 0;
  BOOL ok = Run({
      [&](HWND) {
        focusAtStart = FocusId();
        TypeText("tile");  // the default extension completes it
        PressKey(VK_RETURN);
      },
  });
  EXPECT_EQ(focusAtStart, edt1);
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::string(file_), Path("tile.bmp"));

  // The record is used again: it opens with the last name, and Escape cancels.
  std::string nameAtStart;
  ok = Run({[&](HWND d) {
    nameAtStart = Text(d, edt1);
    PressKey(VK_ESCAPE);
  }});
  EXPECT_FALSE(ok);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(nameAtStart, "tile.bmp");
  EXPECT_EQ(std::string(file_), Path("tile.bmp"));  // untouched by Cancel
}

TEST_F(OpenDialog, TheLabelsMnemonicsReachTheirFields) {
  File("a.bmp");
  struct Case {
    UINT letter;
    int focus;
  } cases[] = {{'D', lst2}, {'T', cmb1}, {'V', cmb2}, {'N', edt1}};
  std::vector<int> reached;
  std::vector<Step> steps;
  for (const Case& c : cases)
    steps.push_back([&reached, first = steps.empty(), letter = c.letter](HWND) {
      if (!first) reached.push_back(FocusId());  // where the previous letter led
      PressKey(letter, input::kAlt);
    });
  steps.push_back([&](HWND) {
    reached.push_back(FocusId());
    // The name field's pattern is selected: typing replaces it.
    TypeText("a");
    PressKey(VK_RETURN);
  });
  Run(steps);
  ASSERT_EQ(reached.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(reached[i], cases[i].focus) << static_cast<char>(cases[i].letter);
  EXPECT_EQ(std::string(file_), Path("a.bmp"));
}

TEST_F(OpenDialog, TheTypeBoxRefiltersAtOnceAndIsWrittenBack) {
  File("a.bmp");
  File("p.DIB");
  std::vector<std::string> before, after;
  BOOL ok = Run({
      [&](HWND d) {
        before = Items(d, lst1);
        PressKey('T', input::kAlt);  // through the "List Files of &Type:" label
        PressKey(VK_DOWN);
      },
      [&](HWND d) {
        EXPECT_EQ(FocusId(), cmb1);
        after = Items(d, lst1);
        EXPECT_EQ(Text(d, edt1), "*.dib");
        PressKey('N', input::kAlt);
        TypeText("p.DIB");
        PressKey(VK_RETURN);
      },
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(before, (std::vector<std::string>{"a.bmp"}));
  EXPECT_EQ(after, (std::vector<std::string>{"p.DIB"}));
  EXPECT_EQ(ofn_.nFilterIndex, 2u);
  // The next use starts with the chosen pair.
  std::string type;
  Run({[&](HWND d) {
    type = Text(d, cmb1);
    PressKey(VK_ESCAPE);
  }});
  EXPECT_EQ(type, "DIB Files( *.DIB )");
}

TEST_F(OpenDialog, NonAsciiNamesAreShownInLatin1AndReturnedByteExact) {
  const std::string ebene =
      "\xC3\x89"
      "b\xC3\xA8"
      "ne.bmp";  // on disk, UTF-8
  const std::string baume =
      "B\xC3\xA4"
      "ume.BMP";
  const std::string kanji = "\xE6\x97\xA5\xE6\x9C\xAC.bmp";
  const std::string latin1 = "\xE9t\xE9.bmp";  // a name in an older encoding
  for (const std::string& n : {ebene, baume, kanji, latin1}) File(n);
  ofn_.nMaxFileTitle = 0;
  ofn_.lpstrFileTitle = nullptr;
  std::vector<std::string> shown;
  auto pick = [&](std::vector<Step> steps) {
    EXPECT_TRUE(Run(std::move(steps)));
    return std::string(file_);
  };
  // By mouse, each listed name, in the order shown.
  const std::string inOrder[] = {kanji, baume, ebene, latin1};
  for (int i = 0; i < 4; ++i) {
    std::string got = pick({[&, i](HWND d) {
      shown = Items(d, lst1);
      ClickItem(d, lst1, i, true);
    }});
    EXPECT_EQ(got, Path(inOrder[i]));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"??.bmp",
                                             "B\xE4"
                                             "ume.BMP",
                                             "\xC9"
                                             "b\xE8"
                                             "ne.bmp",
                                             "\xE9t\xE9.bmp"}));
  // By typing what is shown (the desktop types UTF-8, the field holds Latin-1).
  struct Case {
    const char* typed;
    std::string disk;
  } cases[] = {{"\xC3\x89"
                "b\xC3\xA8"
                "ne.bmp",
                ebene},
               {"b\xC3\xA4"
                "ume.bmp",
                baume},
               {"??.bmp", kanji},
               {"\xC3\xA9t\xC3\xA9.bmp", latin1}};
  for (const Case& c : cases) {
    std::string got = pick({[&](HWND d) {
      SendDlgItemMessage(d, edt1, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      input::Text(c.typed, 0);  // composed text, as the desktop sends it
      PressKey(VK_RETURN);
    }});
    EXPECT_EQ(got, Path(c.disk)) << c.typed;
  }
}

TEST_F(OpenDialog, TheHookSeesInitDialogFirstWithTheRecordAndColoursTheDialog) {
  File("a.bmp");
  HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
  Hook().brush = grey;
  COLORREF surface = 0, listBack = 0;
  Run({
      [&](HWND d) {
        RECT r;
        GetClientRect(d, &r);
        surface = w16::testing::ClientPixel(d, r.right - 4, r.bottom - 4);
        // Beside the file name in the file list: the list's own background.
        listBack = w16::testing::ClientPixel(GetDlgItem(d, lst1), 70, 4);
        EXPECT_TRUE(w16::testing::SaveWindowShot(d, Out("opensavedlg_hooked.png")));
        PressKey(VK_ESCAPE);
      },
  });
  ASSERT_FALSE(Hook().messages.empty());
  EXPECT_EQ(Hook().messages.front(), WM_INITDIALOG);
  EXPECT_EQ(Hook().initParam, reinterpret_cast<LPARAM>(&ofn_));
  EXPECT_EQ(surface, RGB(192, 192, 192));
  EXPECT_EQ(listBack, RGB(192, 192, 192));
  DeleteObject(grey);
}

TEST_F(OpenDialog, WithoutTheHookTheListsAreWhite) {
  File("a.bmp");
  ofn_.Flags &= ~OFN_ENABLEHOOK;
  COLORREF listBack = 0;
  Run({[&](HWND d) {
    listBack = w16::testing::ClientPixel(GetDlgItem(d, lst1), 70, 4);
    EXPECT_TRUE(w16::testing::SaveWindowShot(d, Out("opensavedlg.png")));
    PressKey(VK_ESCAPE);
  }});
  EXPECT_TRUE(Hook().messages.empty());
  EXPECT_EQ(listBack, RGB(255, 255, 255));
}

}  // namespace
}  // namespace commdlg_test
