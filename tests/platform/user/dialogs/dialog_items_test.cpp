// The item helpers: numbers in fields, check states, radio groups, and missing ids.
#include "tests/platform/user/dialogs/dialog_fixture.h"

namespace dialog_test {
namespace {

// The "Keys" dialog is created without an owner and never shown, since the item helpers work on
// control ids and need neither focus nor input.
class DialogItems : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dialog_ = CreateDialog(0, "Keys", 0, TestDialogProc);
    ASSERT_NE(dialog_, 0);
  }
  HWND dialog_ = 0;
};

// Signed results come back as 16-bit patterns: -5 is 65536 - 5 = 65531, or 0xFFFB. The limits are
// 65535 unsigned and -32768 to 32767 signed, and text outside them gives 0 with the flag FALSE,
// just as text without a number does.
TEST_F(DialogItems, GetDlgItemIntReadsDecimalNumbersInTheSixteenBitRange) {
  struct Case {
    const char* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
  } cases[] = {
      {"1234", FALSE, TRUE, 1234}, {"  42", FALSE, TRUE, 42},
      {"12abc", FALSE, TRUE, 12},  {"65535", FALSE, TRUE, 65535},
      {"65536", FALSE, FALSE, 0},  {"-5", TRUE, TRUE, 0xFFFB},
      {"-5", FALSE, FALSE, 0},     {"-32768", TRUE, TRUE, 0x8000},
      {"32768", TRUE, FALSE, 0},   {"", FALSE, FALSE, 0},
      {"abc", TRUE, FALSE, 0},     {"99999999999999999999", FALSE, FALSE, 0},
  };
  for (const Case& c : cases) {
    SetDlgItemText(dialog_, kNameEdit, c.text);
    // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the comparison below.
    BOOL ok = -1;
    EXPECT_EQ(GetDlgItemInt(dialog_, kNameEdit, &ok, c.isSigned), c.value) << c.text;
    EXPECT_EQ(ok, c.translated) << c.text;
  }
  // The sign flag decides how the value is written: the low 16 bits of -300 are 65236, which must
  // read as "-300" here, while 65000 below must stay positive.
  SetDlgItemInt(dialog_, kNameEdit, static_cast<UINT>(-300), TRUE);
  char text[16];
  GetDlgItemText(dialog_, kNameEdit, text, sizeof text);
  EXPECT_STREQ(text, "-300");
  SetDlgItemInt(dialog_, kNameEdit, 65000, FALSE);
  GetDlgItemText(dialog_, kNameEdit, text, sizeof text);
  EXPECT_STREQ(text, "65000");
}

TEST_F(DialogItems, CheckStatesAndRadioRanges) {
  CheckDlgButton(dialog_, kCheck, 1);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), 1u);
  CheckDlgButton(dialog_, kCheck, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), 0u);

  // The range is given by id, 201 to 203, although the template lists the third button before the
  // second. Checking one button must clear the others in the range.
  CheckRadioButton(dialog_, kRadio1, kRadio3, kRadio2);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio1), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio2), 1u);
  CheckRadioButton(dialog_, kRadio1, kRadio3, kRadio3);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio2), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio3), 1u);
}

TEST_F(DialogItems, MissingIdsGiveEmptyAnswers) {
  // The old contents show that a missing id still writes an empty string to the buffer. The flag
  // below starts as TRUE for the same reason.
  char text[8] = "junk";
  EXPECT_EQ(GetDlgItemText(dialog_, 999, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 999), 0u);
  EXPECT_EQ(SendDlgItemMessage(dialog_, 999, WM_GETTEXTLENGTH, 0, 0), 0);
  BOOL ok = TRUE;
  EXPECT_EQ(GetDlgItemInt(dialog_, 999, &ok, FALSE), 0u);
  EXPECT_FALSE(ok);
  SetDlgItemText(dialog_, 999, "ignored");  // no crash, nothing changes
  EXPECT_EQ(GetDlgItem(dialog_, 999), 0);
}

}  // namespace
}  // namespace dialog_test
