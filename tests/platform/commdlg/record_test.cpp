// The record: bad records and missing templates, a buffer too small, the flags that show
// or hide the read-only box and the Help button, the title, and the current directory.
#include <unistd.h>

#include <cstring>

#include "tests/platform/commdlg/commdlg_fixture.h"

namespace commdlg_test {
namespace {

using w16::testing::PressKey;
using Record = FileDialogTest;

// ProgramRecord() restores a good record between the cases, so that each error code belongs to one
// wrong value and not to the one before it. The code is read right after each call, because the
// next call may replace it.
TEST_F(Record, BadRecordsAndMissingTemplatesFailWithTheirCodes) {
  EXPECT_FALSE(GetOpenFileName(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  ofn_.lStructSize = 72;  // the size on the original system is not this record's
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  ProgramRecord();
  ofn_.lpTemplateName = "NoSuchTemplate";
  EXPECT_FALSE(GetSaveFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_FINDRESFAILURE);
  ProgramRecord();
  // The record's flags still ask for a hook, so a null procedure is an error here and not a dialog
  // without a hook.
  ofn_.lpfnHook = nullptr;
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_NOHOOK);
  EXPECT_EQ(GetWindow(owner_, GW_HWNDNEXT), 0);  // no dialog was made
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(Record, APathLongerThanTheBufferFailsAndWritesNothing) {
  File("a-rather-long-folder-name/and-a-long-file-name.bmp");
  // The dialog is told of only 32 of these 48 bytes; the last 16 show a write past nMaxFile. The
  // relative path alone has 25 + 1 + 24 = 50 characters, so it cannot fit whatever the root
  // directory is.
  char guarded[48];
  std::memset(guarded, '#', sizeof guarded);
  std::strcpy(guarded, "start.bmp");
  ofn_.lpstrFile = guarded;
  ofn_.nMaxFile = 32;
  ofn_.lpstrInitialDir = "a-rather-long-folder-name";
  BOOL ok = Run({[&](HWND d) { ClickItem(d, lst1, 0, true); }});
  EXPECT_FALSE(ok);
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  EXPECT_STREQ(guarded, "start.bmp");
  // The terminator sits at index 9, so the check runs from 10 to 47: the unused part of the buffer
  // and the 16 bytes beyond its stated size.
  for (std::size_t i = std::strlen("start.bmp") + 1; i < sizeof guarded; ++i)
    ASSERT_EQ(guarded[i], '#') << i;
  EXPECT_FALSE(IsWindow(dialog_));
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(Record, TheTitleBufferTakesWhatFitsOfALongName) {
  File("a-long-name-for-a-title.bmp");
  ProgramRecord();
  char path[200] = "";
  // The path gets a roomy buffer of its own, so only the title is short of space. That is no
  // failure, unlike a short path buffer: the call succeeds and the title keeps the first 13
  // characters.
  ofn_.lpstrFile = path;
  ofn_.nMaxFile = sizeof path;
  ASSERT_TRUE(Run({[&](HWND d) { ClickItem(d, lst1, 0, true); }}));
  EXPECT_EQ(std::string(path), Path("a-long-name-for-a-title.bmp"));
  EXPECT_STREQ(title_, "a-long-name-f");
}

TEST_F(Record, FlagsShowOrHideTheReadOnlyBoxAndTheHelpButton) {
  struct Case {
    DWORD flags;
    bool readOnly;
    bool help;
  } cases[] = {
      {OFN_HIDEREADONLY, false, false},
      {0, true, false},
      {OFN_SHOWHELP | OFN_HIDEREADONLY, false, true},
      {OFN_SHOWHELP | OFN_READONLY, true, true},
  };
  // Each case runs once with the template and once with the standard layout, eight dialogs in all,
  // since both layouts must obey the same flags.
  for (const Case& c : cases) {
    for (bool standard : {false, true}) {
      ProgramRecord(c.flags | OFN_ENABLETEMPLATE);
      if (standard) ofn_.Flags &= ~OFN_ENABLETEMPLATE;
      dialog_ = 0;
      bool readOnly = false, help = false, checked = false;
      Run({[&](HWND d) {
        readOnly = IsWindowVisible(GetDlgItem(d, chx1));
        help = IsWindowVisible(GetDlgItem(d, pshHelp));
        checked = IsDlgButtonChecked(d, chx1) != 0;
        if (standard && c.help && c.readOnly) {
          EXPECT_TRUE(w16::testing::SaveWindowShot(d, Out("standard_layout.png")));
        }
        PressKey(VK_ESCAPE);
      }});
      EXPECT_EQ(readOnly, c.readOnly) << c.flags << " standard " << standard;
      EXPECT_EQ(help, c.help) << c.flags << " standard " << standard;
      EXPECT_EQ(checked, (c.flags & OFN_READONLY) != 0) << c.flags;
    }
  }
}

TEST_F(Record, TheReadOnlyBoxIsWrittenBackWithTheChoice) {
  File("a.bmp");
  ProgramRecord(OFN_FILEMUSTEXIST);  // the standard layout, the box shown
  ASSERT_TRUE(Run({
      [&](HWND d) { w16::testing::ClickControl(d, chx1); },
      [&](HWND d) { ClickItem(d, lst1, 0, true); },
  }));
  // The flag word is both input and output. Nothing rebuilds the record between the two runs, so
  // the bit set by the first choice is what ticks the box in the second dialog, where one click
  // clears it.
  EXPECT_NE(ofn_.Flags & OFN_READONLY, 0u);
  // It opens ticked now; untick it and choose again.
  ASSERT_TRUE(Run({
      [&](HWND d) { w16::testing::ClickControl(d, chx1); },
      [&](HWND d) { ClickItem(d, lst1, 0, true); },
  }));
  EXPECT_EQ(ofn_.Flags & OFN_READONLY, 0u);
}

TEST_F(Record, TheTitleReplacesTheCaptionAndNoChangeDirKeepsTheCurrentDirectory) {
  File("sub/a.bmp");
  ofn_.lpstrTitle = "Load Pattern";
  ofn_.Flags |= OFN_NOCHANGEDIR;
  std::strcpy(file_, "sub/a.bmp");  // a path in the name: the dialog starts there
  std::string caption, name;
  ASSERT_TRUE(Run({[&](HWND d) {
    char c[32] = "";
    GetWindowText(d, c, sizeof c);
    caption = c;
    name = Text(d, edt1);
    PressKey(VK_RETURN);
  }}));
  EXPECT_EQ(caption, "Load Pattern");
  EXPECT_EQ(name, "a.bmp");
  EXPECT_EQ(std::string(file_), Path("sub/a.bmp"));
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // Choosing a file otherwise makes its directory the current one; with OFN_NOCHANGEDIR the
  // process stays in the root although the file lies in sub.
  EXPECT_EQ(std::string(cwd), root_);
}

}  // namespace
}  // namespace commdlg_test
