// Dialog item helpers: texts, numbers and check states of the controls, by id.
#include <cstdio>

#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/user.h"

namespace w16 {

using namespace detail;

// Thin wrappers that find a control by its id on each call and then read or change it through its
// window text or button messages, keeping no state between calls. A missing control is not an
// error here: setters do nothing and getters give 0. The number helpers sit on top of the text
// ones' idea, formatting into or parsing from the control's text.
void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  if (HWND c = GetDlgItem(dialog, id)) SetWindowText(c, text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Emptied before the lookup, so a missing control leaves an empty string and not the buffer's
  // old contents.
  buffer[0] = '\0';
  HWND c = GetDlgItem(dialog, id);
  return c ? GetWindowText(c, buffer, size) : 0;
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[8];
  // Signed output reads the low 16 bits as a signed number: 65535 is written as "-1", but as
  // "65535" when unsigned.
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int16_t>(value)));
  else
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Cleared first so that each early return below reports failure; TRUE is set only after the
  // range check.
  if (translated) *translated = FALSE;
  char text[64];
  HWND c = GetDlgItem(dialog, id);
  if (!c) return 0;
  GetWindowText(c, text, sizeof text);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (isSigned && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  long value = 0;
  // The limit inside the loop also stops a long digit string from overflowing the long.
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > 65535) return 0;  // past any 16-bit value: refused, not wrapped
  }
  if (negative) value = -value;
  // "40000" passes the loop but is refused here when signed.
  if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(value);
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
  SendDlgItemMessage(dialog, id, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return 0;
  return static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0));
}

// A `check` outside the range leaves the whole range cleared.
void CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    if (HWND c = GetDlgItem(dialog, id)) SendMessage(c, BM_SETCHECK, id == check ? 1 : 0, 0);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessage(c, message, wParam, lParam) : 0;
}

}  // namespace w16
