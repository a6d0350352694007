// The checks the flags ask for: message boxes owned by the dialog that keep it open, the
// default extension, and the save dialog's question before replacing a file.
#include <cstring>
#include <fstream>

#include "tests/platform/commdlg/commdlg_fixture.h"

namespace commdlg_test {
namespace {

using w16::testing::PressKey;
using w16::testing::TypeText;
using Checks = FileDialogTest;

struct Box {
  HWND hwnd = 0;
  HWND owner = 0;
  std::string caption;
};

// A step that notes the message box over the dialog and answers it with a key, or with
// a button's letter.
FileDialogTest::Step Answer(Box* box, UINT key, const char* letter = nullptr) {
  return [box, key, letter](HWND active) {
    box->hwnd = active;
    box->owner = GetWindow(active, GW_OWNER);
    char caption[64] = "";
    GetWindowText(active, caption, sizeof caption);
    box->caption = caption;
    if (letter)
      TypeText(letter);
    else
      PressKey(key);
  };
}

TEST_F(Checks, MissingFilesAndPathsAreReportedAndTheDialogStaysOpen) {
  File("real.bmp");
  Box missingFile, missingPath;
  std::string nameAfter;
  BOOL ok = Run({
      [&](HWND d) { TypeName(d, "missing.bmp"); },
      Answer(&missingFile, VK_RETURN),
      [&](HWND d) {
        nameAfter = Text(d, edt1);
        TypeName(d, "nowhere/x.bmp");
      },
      Answer(&missingPath, VK_RETURN),
      [&](HWND d) { TypeName(d, "real"); },
  });
  ASSERT_TRUE(ok);
  for (const Box* b : {&missingFile, &missingPath}) {
    EXPECT_NE(b->hwnd, dialog_);
    EXPECT_EQ(b->owner, dialog_);
    EXPECT_EQ(b->caption, "Open");
  }
  EXPECT_EQ(nameAfter, "missing.bmp");  // kept for correcting
  EXPECT_EQ(std::string(file_), Path("real.bmp"));
}

TEST_F(Checks, WithoutTheFlagsAMissingFileIsAcceptedWithTheDefaultExtension) {
  ProgramRecord(OFN_ENABLETEMPLATE | OFN_HIDEREADONLY);
  BOOL ok = Run({[&](HWND d) { TypeName(d, "new"); }});
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::string(file_), Path("new.bmp"));
  // A name typed with an extension keeps it.
  ok = Run({[&](HWND d) { TypeName(d, "new.txt"); }});
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::string(file_), Path("new.txt"));
  EXPECT_NE(ofn_.Flags & OFN_EXTENSIONDIFFERENT, 0u);
}

TEST_F(Checks, SaveAsksBeforeReplacingAFile) {
  File("out.bmp");
  ProgramRecord(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
  ofn_.lpTemplateName = nullptr;  // the standard layout
  Box first, second;
  std::string caption;
  BOOL ok = Run({
                    [&](HWND d) {
                      char c[32] = "";
                      GetWindowText(d, c, sizeof c);
                      caption = c;
                      TypeName(d, "out");
                    },
                    Answer(&first, 0, "n"),  // No: the dialog stays
                    [&](HWND d) { TypeName(d, "out.bmp"); },
                    Answer(&second, 0, "y"),
                },
                true);
  ASSERT_TRUE(ok);
  EXPECT_EQ(caption, "Save As");
  EXPECT_EQ(first.owner, dialog_);
  EXPECT_EQ(second.owner, dialog_);
  EXPECT_EQ(std::string(file_), Path("out.bmp"));
  // A new name is taken without a question.
  ok = Run({[&](HWND d) { TypeName(d, "fresh"); }}, true);
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::string(file_), Path("fresh.bmp"));
}

// A proposed name with letters the dialog shows as '?' is saved under its real name when
// taken as proposed, not read as a pattern; a '?' typed by hand still filters the list.
TEST_F(Checks, AProposedNameShownWithQuestionMarksIsSavedAsItIs) {
  ProgramRecord(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
  for (const std::string name : {"\u03a9-s.bmp", "\u0416\u4e2d.bmp"}) {
    SCOPED_TRACE(name);
    const std::string path = Path(name);
    ASSERT_LT(path.size(), sizeof file_);
    std::memcpy(file_, path.c_str(), path.size() + 1);
    std::string shown;
    const BOOL ok = Run({[&](HWND d) {
                          shown = Text(d, edt1);
                          PressKey(VK_RETURN);
                        }},
                        true);
    ASSERT_TRUE(ok);
    EXPECT_NE(shown.find('?'), std::string::npos) << shown;
    EXPECT_EQ(std::string(file_), path);
  }
  File("a1.bmp");
  File("b.bmp");
  std::vector<std::string> listed;
  Box replace;
  const BOOL ok = Run({[&](HWND d) { TypeName(d, "a?.bmp"); },
                       [&](HWND d) {
                         listed = Items(d, lst1);
                         TypeName(d, "b.bmp");
                       },
                       Answer(&replace, 0, "y")},
                      true);
  ASSERT_TRUE(ok);
  EXPECT_EQ(listed, (std::vector<std::string>{"a1.bmp"}));
}

TEST_F(Checks, AFolderNamedLikeAFileIsEnteredNotOpened) {
  Folder("looks.bmp");
  File("looks.bmp/inside.bmp");
  std::vector<std::string> files;
  Run({
      [&](HWND d) {
        files = Items(d, lst1);
        TypeName(d, "looks.bmp");
      },
      [&](HWND d) {
        EXPECT_EQ(Items(d, lst1), (std::vector<std::string>{"inside.bmp"}));
        EXPECT_EQ(Text(d, edt1), "*.bmp");
        PressKey(VK_ESCAPE);
      },
  });
  EXPECT_TRUE(files.empty());
}

}  // namespace
}  // namespace commdlg_test
