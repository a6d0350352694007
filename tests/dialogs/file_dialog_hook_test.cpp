// The common file-open dialog with the program's layout OPENSAVEDLG and its hook OFHOOKFN,
// run from a record as the main window fills it: labels in relief, the directory line,
// white lists and name field, no read-only box, label or Help button; a name typed opens.
#include "dialogs/file_dialog_hook.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/commdlg/commdlg.h"
#include "platform/gdi/gdi.h"
#include "tests/dialogs/program_dialog_fixture.h"

namespace program_dialog_test {
namespace {

namespace wt = w16::testing;

class FileDialogLayout : public ProgramDialogTest {
 protected:
  void SetUp() override {
    ProgramDialogTest::SetUp();
    // The dialog starts in the current directory: a folder of the test's own.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    savedCwd_ = cwd;
    folder_ = configDir_ + "/patterns";
    std::filesystem::create_directories(folder_ + "/sub");
    std::ofstream(folder_ + "/tile.bmp") << "x";
    ASSERT_EQ(chdir(folder_.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(savedCwd_.c_str()), 0);
    ProgramDialogTest::TearDown();
  }

  // GetOpenFileName with the record as the main window fills it for "&Load Pattern...".
  int RunOpen(std::vector<Step> steps) {
    OPENFILENAME ofn;
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = main_;
    ofn.hInstance = kInstance;
    ofn.lpstrFilter = "Bitmap Files( *.BMP )\0*.bmp\0DIB Files( *.DIB )\0*.dib\0";
    ofn.lpstrFile = fileName_;
    ofn.nMaxFile = sizeof fileName_;
    ofn.lpstrFileTitle = fileTitle_;
    ofn.nMaxFileTitle = sizeof fileTitle_;
    ofn.Flags = 0x1864;  // must and path must exist, template, hook, read-only box hidden
    ofn.lpstrDefExt = "bmp";
    ofn.lpfnHook = OFHOOKFN;
    ofn.lpTemplateName = kOpenSaveTemplateName;
    const int result = RunSteps([&] { return GetOpenFileName(&ofn); }, std::move(steps));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    return result;
  }

  std::string savedCwd_;
  std::string folder_;
  char fileName_[80] = "";
  char fileTitle_[14] = "";
};

// The first child with the id and the class (the hidden label shares its id with "Drives:").
HWND Child(HWND dialog, int id, const char* cls) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[16];
    GetClassName(c, name, sizeof name);
    if (GetDlgCtrlID(c) == id && std::string(name) == cls) return c;
  }
  return 0;
}

TEST_F(FileDialogLayout, LooksAsTheProgramLaysItOutAndOpensATypedName) {
  const int result = RunOpen({
      [&](HWND d) {
        char caption[16];
        GetWindowText(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Open");
        ExpectLabelsInRelief(d);
        // The current directory, shortened in the middle to fit the line.
        const std::string where = ItemText(d, stc1);
        EXPECT_EQ(where.substr(0, 5), "/tmp/") << where;
        EXPECT_EQ(where.substr(where.size() - 9), "/patterns") << where;
        EXPECT_EQ(wt::ClientPixel(d, 1, 1), kLightGrey);
        // The name field and both lists are white below their last line.
        for (int id : {edt1, lst1, lst2}) {
          HWND c = GetDlgItem(d, id);
          RECT r;
          GetClientRect(c, &r);
          EXPECT_EQ(wt::ClientPixel(c, r.right / 3, r.bottom - 2), kWhite) << id;
        }
        // Neither the read-only box nor its label (the second 1091) nor Help is seen.
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, chx1)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, pshHelp)));
        int shownLabels1091 = 0;
        for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
          shownLabels1091 += GetDlgCtrlID(c) == stc4 && IsWindowVisible(c);
        EXPECT_EQ(shownLabels1091, 1);
        EXPECT_TRUE(IsWindowVisible(Child(d, stc4, "TrStatic")));
        EXPECT_TRUE(
            wt::SaveWindowShot(d, std::string(PROGRAM_DIALOG_TEST_OUTPUT_DIR) + "/Open.png"));
        // "File &Name:" gives the focus to the name field.
        wt::PressKey('D', input::kAlt);
        wt::PressKey('N', input::kAlt);
      },
      [&](HWND) {
        EXPECT_EQ(FocusId(), edt1);
        wt::TypeText("tile");
        wt::PressKey(VK_RETURN);
      },
  });
  EXPECT_EQ(result, TRUE);
  EXPECT_EQ(std::string(fileName_), folder_ + "/tile.bmp");
  EXPECT_STREQ(fileTitle_, "tile.bmp");
}

TEST_F(FileDialogLayout, TheHookAnswersOnlyTheColourQuestion) {
  const int result = RunOpen({
      [&](HWND d) {
        HDC dc = GetDC(d);
        const auto ask = [&](HWND control, WORD type) {
          return OFHOOKFN(d, WM_CTLCOLOR, dc, MAKELPARAM(control, type));
        };
        EXPECT_EQ(ask(GetDlgItem(d, lst1), CTLCOLOR_LISTBOX), GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(ask(GetDlgItem(d, edt1), CTLCOLOR_EDIT), GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(ask(d, CTLCOLOR_DLG), GetStockObject(LTGRAY_BRUSH));
        ReleaseDC(d, dc);
        // Everything else is left to the common dialog.
        EXPECT_EQ(OFHOOKFN(d, WM_INITDIALOG, 0, 0), 0u);
        EXPECT_EQ(OFHOOKFN(d, WM_COMMAND, IDOK, 0), 0u);
        wt::PressKey(VK_ESCAPE);
      },
  });
  EXPECT_EQ(result, FALSE);
}

}  // namespace
}  // namespace program_dialog_test
