// Every text of every dialog template, the program's and the layer's standard file
// dialogs, fits its control in the dialog font: a button's label on one line inside its
// face or beside its box, a static's words wrapped within its rectangle, as the controls
// draw them.
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/commdlg/standard_template.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "resources/program_resources.h"
#include "tests/support/w16_testing.h"

namespace {

using namespace w16;

// Where each control draws its text, inside its rectangle (the painting code's insets).
struct TextArea {
  int width = 0, height = 0;
  bool wraps = false;
};

bool AreaFor(const detail::DialogLayout::Item& item, TextArea* area) {
  const int w = item.rect.right - item.rect.left, h = item.rect.bottom - item.rect.top;
  const std::string cls = item.className;
  if (strcasecmp(cls.c_str(), "button") == 0) {
    switch (item.style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
        *area = {w - 7, h, false};  // frame, then 2 pixels left and 3 right of the face
        return true;
      case BS_DEFPUSHBUTTON:
        *area = {w - 9, h, false};  // and the default button's thicker frame
        return true;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
      case BS_3STATE:
      case BS_AUTO3STATE:
        *area = {w - 16, h, false};  // the 12-pixel box and 4 pixels of gap
        return true;
      case BS_GROUPBOX:
        *area = {w - 16, h, false};  // 8 pixels in from either side
        return true;
      default:
        return false;
    }
  }
  if (strcasecmp(cls.c_str(), "static") == 0) {
    const DWORD type = item.style & SS_TYPEMASK;
    if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
      *area = {w, h, true};
      return true;
    }
    if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) {
      *area = {w, h, false};
      return true;
    }
    return false;
  }
  if (strcasecmp(cls.c_str(), "TrStatic") == 0) {
    *area = {w - 1, h - 1, true};  // the relief copy lies one pixel right and below
    return true;
  }
  return false;
}

struct Named {
  const char* where;
  DialogTemplate tmpl;
};

std::vector<Named> AllTemplates() {
  return {
      {"the program's MeterDlg", MeterDlgTemplate()},
      {"the program's Options", OptionsTemplate()},
      {"the program's Select", SelectTemplate()},
      {"the program's About", AboutTemplate()},
      {"the program's OpenSaveDlg", OpenSaveDlgTemplate()},
      {"the layer's file open", commdlg::StandardTemplate(false)},
      {"the layer's file save", commdlg::StandardTemplate(true)},
  };
}

TEST(DialogTemplateText, EveryTextFitsItsControl) {
  w16::testing::ResetLayer();
  int texts = 0;
  for (const Named& n : AllTemplates()) {
    SCOPED_TRACE(n.where);
    detail::DialogLayout layout;
    ASSERT_TRUE(detail::LayoutFromTemplate(n.tmpl, 0, &layout));
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, layout.font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    for (const auto& item : layout.items) {
      TextArea area;
      // A check box no wider than its box shows no label (one beside it does).
      if (item.text.empty() || !AreaFor(item, &area) || area.width <= 0) continue;
      ++texts;
      const UINT prefix =
          (item.style & SS_NOPREFIX) && item.className != "button" ? DT_NOPREFIX : 0;
      RECT r{0, 0, area.width, area.height};
      DrawText(dc, item.text.c_str(), static_cast<int>(item.text.size()), &r,
               DT_CALCRECT | prefix | (area.wraps ? DT_WORDBREAK : DT_SINGLELINE));
      // A control lower than a line still shows one; the desktop's text clips its foot.
      const int lines = (r.bottom + tm.tmHeight - 1) / tm.tmHeight;
      const int room = std::max(1, area.height / tm.tmHeight);
      EXPECT_LE(r.right, area.width)
          << "\"" << item.text << "\" is " << r.right << " pixels wide, its control " << area.width;
      EXPECT_LE(lines, room) << "\"" << item.text << "\" needs " << lines << " lines, " << room
                             << " fit";
    }
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    if (layout.ownsFont) DeleteObject(layout.font);
  }
  EXPECT_GT(texts, 0) << "no template text was found";
}

}  // namespace
