// What the program's dialogs look like on the headless host: light grey surfaces, white
// fields and the white check box 112, light grey radio buttons, every label drawn in
// relief. Each dialog's picture is kept in the build folder for looking at.
#include "dialogs/about_dialog.h"
#include "dialogs/options_dialog.h"
#include "dialogs/select_dialog.h"
#include "tests/dialogs/program_dialog_fixture.h"

namespace program_dialog_test {
namespace {

namespace wt = w16::testing;

struct Look {
  const char* name;
  DialogProc proc;
};
constexpr Look kLooks[] = {
    {kOptionsTemplateName, OPTIONS},
    {kSelectTemplateName, SELECT},
    {kAboutTemplateName, ABOUTPROC},
};

class DialogLook : public ProgramDialogTest {};

TEST_F(DialogLook, SurfacesAreLightGreyAndEveryLabelIsInRelief) {
  for (const Look& look : kLooks) {
    SCOPED_TRACE(look.name);
    RunModal(look.name, look.proc,
             {
                 [&](HWND d) {
                   EXPECT_EQ(wt::ClientPixel(d, 1, 1), kLightGrey);
                   ExpectLabelsInRelief(d);
                   EXPECT_TRUE(wt::SaveWindowShot(
                       d, std::string(PROGRAM_DIALOG_TEST_OUTPUT_DIR) + "/" + look.name + ".png"));
                   EndWithoutInput(d, 0);
                 },
             });
  }
}

TEST_F(DialogLook, FieldsAndTheAverageBoxAreWhiteTheFunctionsLightGrey) {
  RunModal(kOptionsTemplateName, OPTIONS,
           {
               [&](HWND d) {
                 for (int id : {kEyeDistanceField, kPictureDistanceField, kMultiplicationField,
                                kBiasField, kColsField, kRowsField, kPixelSizeField}) {
                   RECT r;
                   GetClientRect(GetDlgItem(d, id), &r);
                   EXPECT_EQ(wt::ClientPixel(GetDlgItem(d, id), r.right - 2, r.bottom / 2), kWhite)
                       << id;
                 }
                 // The box is drawn on the window colour, not on the dialog's grey.
                 HWND box = GetDlgItem(d, kAverageCheckBox);
                 EXPECT_GT(CountPixels(box, kWhite), 0);
                 EXPECT_EQ(CountPixels(box, kLightGrey), 0);
                 EndWithoutInput(d, 0);
               },
           });
  RunModal(kSelectTemplateName, SELECT,
           {
               [&](HWND d) {
                 for (int id = kFirstFunction; id <= kLastFunction; ++id) {
                   HWND radio = GetDlgItem(d, id);
                   RECT r;
                   GetClientRect(radio, &r);
                   EXPECT_EQ(wt::ClientPixel(radio, r.right - 2, 1), kLightGrey) << id;
                   EXPECT_GT(CountPixels(radio, kWhite), 0) << "the round box is white";
                 }
                 EndWithoutInput(d, 0);
               },
           });
}

}  // namespace
}  // namespace program_dialog_test
