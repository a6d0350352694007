// The help viewer: a frame with a row of buttons, a text pane that paints the laid-out
// topic, and a scroll bar beside it. There is one viewer for the whole process.
//
// Sections:
//   The viewer       sizes, colours and the state of the one viewer
//   Fonts
//   What is shown    the topic, scrolling, buttons, history, jumps
//   Placement        the saved frame rectangle
//   The text pane    painting, wheel, scroll bar and keys
//   The frame        layout of buttons and pane, commands, mnemonics
//   Opening          classes, the viewer's creation and the queries on it
#include "platform/help/help_viewer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/controls.h"
#include "platform/user/user.h"

namespace w16::help {
namespace {

// ---- The viewer ------------------------------------------------------------------------

constexpr char kTextClass[] = "W16HelpText";
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 22;
// 22 + 8 = 30 pixels. arrange() places the buttons 4 pixels down, which leaves 4 below them; the
// frame draws its black line in row 30, and the pane starts at row 31.
constexpr int kBarHeight = kButtonHeight + 8;
constexpr int kDefaultWidth = 480;
constexpr int kDefaultHeight = 420;
constexpr int kMinWidth = 240;
constexpr int kMinHeight = 160;
constexpr COLORREF kJumpColor = RGB(0, 128, 0);
// Lies outside the index range of file.topics, so code that indexes by Viewer::topic has to test
// for it first. It can also sit on the Back list, which lets Back return to the History page.
constexpr int kHistoryTopic = -1;

// The state shared by both window procedures. The indices in topic, back and visited belong to the
// current file, and focus_jump belongs to the current layout, so replacing either one means
// resetting what points into it.
struct Viewer {
  // Stays 0 until CreateWindow returns, so frame_proc passes the messages sent during creation to
  // DefWindowProc.
  HWND frame = 0;
  HWND pane = 0;
  HWND scrollbar = 0;
  HWND buttons[3] = {};
  HelpFile file;
  // Tells show_help_topic whether a request is for the file already open, and so whether the
  // history still applies.
  std::string path;
  // The profile section under which the frame's placement is saved and looked up.
  std::string name;
  int topic = 0;             // index into file.topics, or kHistoryTopic
  std::vector<int> back;     // topics to go back to, the latest last
  std::vector<int> visited;  // every topic shown, the latest last, no repeats in a row
  Topic history_page;        // what the History button shows
  FontSet fonts;
  Layout layout;
  // The pane width the layout was made for; -1 matches no real width and so forces a new layout.
  int layout_width = -1;
  // Pixels of the topic hidden above the pane's top edge, kept within 0 and max_scroll().
  int scroll = 0;
  // Index into layout.jumps of the jump chosen with Tab, or -1 for none.
  int focus_jump = -1;
};

// Created by open_viewer and freed when the frame gets WM_NCDESTROY. Both window procedures check
// it, since messages can arrive before the handles are stored or after the state is gone.
std::unique_ptr<Viewer> g_viewer;

// ---- Fonts -----------------------------------------------------------------------------

HFONT make_font(int pixels, int weight, bool underline) {
  // A negative height asks for a character height rather than a cell height, so the line spacing
  // comes out larger than `pixels`.
  return CreateFont(-pixels, 0, 0, 0, weight, 0, underline ? 1 : 0, 0, 0, 0, 0, 0, 0, "Helv");
}

// Fills one slot per FontKind, because FontSet::of indexes by the enum's value; a new kind needs a
// font here and a larger array.
void create_fonts(FontSet& f) {
  f.fonts[static_cast<int>(FontKind::Title)] = make_font(17, FW_BOLD, false);
  f.fonts[static_cast<int>(FontKind::Heading)] = make_font(13, FW_BOLD, false);
  f.fonts[static_cast<int>(FontKind::Body)] = make_font(13, FW_NORMAL, false);
  f.fonts[static_cast<int>(FontKind::Jump)] = make_font(13, FW_NORMAL, true);
}

// Zeroes each handle after deleting it, so a second call does nothing. The fonts must not be
// selected into a DC at this point, which is why paint_pane puts the old font back.
void delete_fonts(FontSet& f) {
  for (HFONT& font : f.fonts) {
    if (font) DeleteObject(font);
    font = 0;
  }
}

// ---- What is shown ---------------------------------------------------------------------

const Topic& shown_topic(const Viewer& v) {
  if (v.topic == kHistoryTopic) return v.history_page;
  return v.file.topics[static_cast<std::size_t>(v.topic)];
}

RECT pane_rect(const Viewer& v) {
  RECT r{};
  GetClientRect(v.pane, &r);
  return r;
}

// A layout 1000 pixels high in a pane of 389 scrolls at most 611; a topic that fits gives 0, which
// also disables the scroll bar.
int max_scroll(const Viewer& v) {
  const RECT r = pane_rect(v);
  return std::max(0, v.layout.height - static_cast<int>(r.bottom - r.top));
}

void update_scrollbar(Viewer& v) {
  const int top = max_scroll(v);
  SendMessage(v.scrollbar, SBM_SETRANGE, TRUE, MAKELPARAM(0, static_cast<WORD>(top)));
  SendMessage(v.scrollbar, SBM_SETPOS, static_cast<WPARAM>(v.scroll), TRUE);
  EnableWindow(v.scrollbar, top > 0);
}

// Lays the topic out again when forced or when the pane's width changed; a new height
// alone keeps the layout but can move the furthest the text scrolls.
void relayout(Viewer& v, bool force) {
  const RECT r = pane_rect(v);
  const int width = r.right - r.left;
  if (force || width != v.layout_width) {
    HDC dc = GetDC(v.pane);
    v.layout = lay_out_topic(shown_topic(v), width, dc, v.fonts);
    ReleaseDC(v.pane, dc);
    v.layout_width = width;
  }
  // The clamp has to follow the layout, since a wider pane can make the topic shorter and leave
  // the old position past its end.
  v.scroll = std::clamp(v.scroll, 0, max_scroll(v));
  update_scrollbar(v);
  InvalidateRect(v.pane, nullptr, TRUE);
}

// Takes any value and clamps it, so callers can add or subtract steps without checking the ends.
// The range is unchanged here, so just the thumb position is sent, and a request that moves
// nothing causes no repaint.
void scroll_to(Viewer& v, int pixels) {
  const int target = std::clamp(pixels, 0, max_scroll(v));
  if (target == v.scroll) return;
  v.scroll = target;
  SendMessage(v.scrollbar, SBM_SETPOS, static_cast<WPARAM>(v.scroll), TRUE);
  InvalidateRect(v.pane, nullptr, TRUE);
}

void update_buttons(Viewer& v) {
  // open_viewer gives buttons[i] the id i + 1, so subtracting one turns an id back into its index.
  EnableWindow(v.buttons[kBackButton - 1], !v.back.empty());
}

// Lists the visited topics newest first: visited {0, 3, 0} gives topic 0, topic 3 and topic 0
// again. Each item carries its topic's id as a jump target, so clicks and Enter work here through
// follow_jump as on an ordinary page.
void build_history_page(Viewer& v) {
  Topic& page = v.history_page;
  page = Topic{};
  page.id = "";
  page.title = "History";
  for (auto it = v.visited.rbegin(); it != v.visited.rend(); ++it) {
    const Topic& t = v.file.topics[static_cast<std::size_t>(*it)];
    page.blocks.push_back(Block{BlockKind::ListItem, {Span{t.title, t.id}}});
  }
  if (page.blocks.empty())
    page.blocks.push_back(Block{BlockKind::Paragraph, {Span{"No topic has been shown yet.", ""}}});
}

// Shows a topic (or the History page); `remember` puts the current one on the Back list.
void go_to(Viewer& v, int topic, bool remember) {
  // Must run before v.topic is overwritten. Going from topic 2 to topic 5 with `remember` puts 2
  // on the Back list; asking for the topic already shown adds nothing.
  if (remember && v.topic != topic) v.back.push_back(v.topic);
  v.topic = topic;
  if (topic != kHistoryTopic && (v.visited.empty() || v.visited.back() != topic))
    v.visited.push_back(topic);
  // Built before relayout(), which reads the page through shown_topic(), and rebuilt on each visit
  // so that it includes the topics shown since.
  if (topic == kHistoryTopic) build_history_page(v);
  v.scroll = 0;
  // The old index refers to the jumps of the layout about to be replaced; paint_pane would
  // otherwise index the new list with it.
  v.focus_jump = -1;
  // Forced, because the pane's width is usually unchanged and relayout() would then keep the
  // previous topic's text.
  relayout(v, true);
  update_buttons(v);
}

void go_back(Viewer& v) {
  if (v.back.empty()) return;
  const int topic = v.back.back();
  v.back.pop_back();
  // Passes false so that the topic being left is not pushed again; otherwise Back would swing
  // between two topics. The topic returned to still goes into visited.
  go_to(v, topic, false);
}

void follow_jump(Viewer& v, int jump) {
  // Enter with no jump selected arrives here as -1 and is ignored.
  if (jump < 0 || jump >= static_cast<int>(v.layout.jumps.size())) return;
  // The target is resolved to an index before go_to(), which replaces the layout that owns the
  // string.
  const int topic = v.file.find_topic(v.layout.jumps[static_cast<std::size_t>(jump)].target);
  if (topic >= 0) go_to(v, topic, true);
}

// Moves the keyboard selection to the next (or previous) jump and scrolls it into view.
void step_focus(Viewer& v, bool forward) {
  const int count = static_cast<int>(v.layout.jumps.size());
  if (count == 0) return;
  if (v.focus_jump < 0) {
    v.focus_jump = forward ? 0 : count - 1;
  } else {
    // Stepping back adds count - 1 instead of subtracting 1, so the remainder is not negative:
    // with 3 jumps, going back from 0 gives (0 + 2) % 3 = 2.
    v.focus_jump = (v.focus_jump + (forward ? 1 : count - 1)) % count;
  }
  const Jump& jump = v.layout.jumps[static_cast<std::size_t>(v.focus_jump)];
  if (!jump.runs.empty()) {
    const Run& first = v.layout.runs[static_cast<std::size_t>(jump.runs.front())];
    const Run& last = v.layout.runs[static_cast<std::size_t>(jump.runs.back())];
    const RECT r = pane_rect(v);
    const int view = r.bottom - r.top;
    // A jump wrapped over several lines has several runs, so its first run is tested against the
    // top edge and its last against the bottom. If the last run ends at 500 in a view of 300, the
    // position becomes 500 + 8 - 300 = 208.
    if (first.y < v.scroll) {
      scroll_to(v, first.y - kMargin);
    } else if (last.y + last.height > v.scroll + view) {
      scroll_to(v, last.y + last.height + kMargin - view);
    }
  }
  // Needed even when nothing scrolled, because the focus rectangle has moved to another jump.
  InvalidateRect(v.pane, nullptr, TRUE);
}

// ---- Placement -------------------------------------------------------------------------

RECT saved_placement(const std::string& name) {
  int sw = 0, sh = 0;
  sw = GetSystemMetrics(SM_CXSCREEN);
  sh = GetSystemMetrics(SM_CYSCREEN);
  // The default place is 40 pixels from the right and top edges: on a screen 800 wide, left is 280
  // and right is 760. A narrow screen gets left 0.
  RECT r{std::max(0, sw - kDefaultWidth - 40), 40, 0, 0};
  r.right = r.left + kDefaultWidth;
  r.bottom = r.top + kDefaultHeight;
  char text[80] = {};
  GetPrivateProfileString(name.c_str(), kPlacementKey, "", text, sizeof text, kPlacementFile);
  int x = 0, y = 0, w = 0, h = 0;
  // A missing or malformed entry gives fewer than four numbers and so the default place. The
  // numbers are left, top, width and height, as save_placement writes them.
  if (std::sscanf(text, "%d %d %d %d", &x, &y, &w, &h) != 4) return r;
  // A place that is off the screen now (a smaller display) falls back to the default.
  if (w < kMinWidth || h < kMinHeight || w > 4 * sw || h > 4 * sh || x < -w / 2 || y < 0 ||
      x > sw - 40 || y > sh - 40)
    return r;
  return RECT{x, y, x + w, y + h};
}

void save_placement(const Viewer& v) {
  // A hidden or minimized frame has no placement worth keeping; this also stops the sizing done
  // before the first ShowWindow from being saved.
  if (!IsWindowVisible(v.frame) || IsIconic(v.frame)) return;
  RECT r{};
  GetWindowRect(v.frame, &r);
  char text[80];
  std::snprintf(text, sizeof text, "%d %d %d %d", static_cast<int>(r.left), static_cast<int>(r.top),
                static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
  char old[80] = {};
  GetPrivateProfileString(v.name.c_str(), kPlacementKey, "", old, sizeof old, kPlacementFile);
  // Moving and sizing call this repeatedly, so the profile is written only when the text differs
  // from what it holds.
  if (std::string(old) != text)
    WritePrivateProfileString(v.name.c_str(), kPlacementKey, text, kPlacementFile);
}

// ---- The text pane ---------------------------------------------------------------------

bool on_mnemonic(Viewer& v, WPARAM ch);

// Runs and bullets are stored in topic coordinates, so v.scroll is subtracted from each y to get
// pane coordinates. Runs wholly above or below the pane are skipped.
void paint_pane(Viewer& v, HDC dc) {
  const RECT r = pane_rect(v);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  const HGDIOBJ old_font = SelectObject(dc, v.fonts.of(FontKind::Body));
  const int bottom = r.bottom + v.scroll;
  for (const Run& run : v.layout.runs) {
    if (run.y + run.height <= v.scroll || run.y >= bottom) continue;
    SelectObject(dc, v.fonts.of(run.font));
    SetTextColor(dc, run.jump >= 0 ? kJumpColor : RGB(0, 0, 0));
    TextOut(dc, run.x, run.y - v.scroll, run.text.c_str(), static_cast<int>(run.text.size()));
  }
  for (const RECT& b : v.layout.bullets) {
    RECT shown = b;
    OffsetRect(&shown, 0, -v.scroll);
    FillRect(dc, &shown, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  if (v.focus_jump >= 0 && GetFocus() == v.pane) {
    for (int index : v.layout.jumps[static_cast<std::size_t>(v.focus_jump)].runs) {
      const Run& run = v.layout.runs[static_cast<std::size_t>(index)];
      const RECT focus{run.x - 1, run.y - v.scroll, run.x + run.width + 1,
                       run.y - v.scroll + run.height};
      detail::DrawFocusRect(dc, focus);
    }
  }
  // Takes the viewer's font out of the DC, so that delete_fonts can delete it later.
  SelectObject(dc, old_font);
}

// Three lines per notch of the wheel, the desktop's usual step.
void on_wheel(Viewer& v, WPARAM delta) {
  // The cast restores the sign of the 16-bit delta; positive means turned away from the user,
  // which scrolls up.
  const int turned = static_cast<std::int16_t>(delta);
  // Multiplying before dividing keeps partial notches: with 16-pixel lines a delta of 40 moves 40
  // * 3 * 16 / 120 = 16 pixels, and a full notch 48.
  scroll_to(v, v.scroll - turned * 3 * v.layout.line_height / WHEEL_DELTA);
}

void on_vscroll(Viewer& v, WPARAM code, LPARAM lParam) {
  const RECT r = pane_rect(v);
  // A page keeps one line of overlap for the reader: a 300-pixel pane with 16-pixel lines moves
  // 284. In a very low pane it still moves one line.
  const int page =
      std::max(v.layout.line_height, static_cast<int>(r.bottom - r.top) - v.layout.line_height);
  switch (code) {
    case SB_LINEUP:
      scroll_to(v, v.scroll - v.layout.line_height);
      break;
    case SB_LINEDOWN:
      scroll_to(v, v.scroll + v.layout.line_height);
      break;
    case SB_PAGEUP:
      scroll_to(v, v.scroll - page);
      break;
    case SB_PAGEDOWN:
      scroll_to(v, v.scroll + page);
      break;
    case SB_TOP:
      scroll_to(v, 0);
      break;
    case SB_BOTTOM:
      scroll_to(v, max_scroll(v));
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The thumb position comes in the low word of lParam, not in wParam, which holds just the
      // code here.
      scroll_to(v, LOWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    default:
      break;
  }
}

// The keys scroll as the scroll bar's parts do.
void pane_key(Viewer& v, UINT vk) {
  switch (vk) {
    case VK_UP:
      on_vscroll(v, SB_LINEUP, 0);
      break;
    case VK_DOWN:
      on_vscroll(v, SB_LINEDOWN, 0);
      break;
    case VK_PRIOR:
      on_vscroll(v, SB_PAGEUP, 0);
      break;
    case VK_NEXT:
      on_vscroll(v, SB_PAGEDOWN, 0);
      break;
    case VK_HOME:
      on_vscroll(v, SB_TOP, 0);
      break;
    case VK_END:
      on_vscroll(v, SB_BOTTOM, 0);
      break;
    case VK_TAB:
      // GetKeyState is negative while the key is down, so >= 0 means Shift is up and Tab goes
      // forward.
      step_focus(v, GetKeyState(VK_SHIFT) >= 0);
      break;
    case VK_RETURN:
      follow_jump(v, v.focus_jump);
      break;
    case VK_BACK:
      go_back(v);
      break;
    default:
      break;
  }
}

LRESULT pane_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Viewer* v = g_viewer.get();
  // The pane's handle is stored only after CreateWindow returns, so messages sent during its
  // creation take the default path, as do any that arrive once the viewer is gone.
  if (!v || v->pane != hwnd) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      paint_pane(*v, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint fills the whole pane
    case WM_GETDLGCODE:
      // Keeps a dialog-style message loop from taking Tab, Enter and the arrows, which pane_key
      // handles itself.
      return DLGC_WANTALLKEYS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);  // the focus rectangle comes and goes
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      const POINT p = MAKEPOINT(lParam);
      // Adding the scroll position turns the pane point into topic coordinates: a click at y = 30
      // with 200 pixels scrolled off tests y = 230.
      const int jump = jump_at(v->layout, POINT{p.x, p.y + v->scroll});
      if (jump >= 0) follow_jump(*v, jump);
      return 0;
    }
    case WM_KEYDOWN:
      pane_key(*v, static_cast<UINT>(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      on_wheel(*v, wParam);
      return 0;
    case WM_CHAR:
      on_mnemonic(*v, wParam);
      return 0;
    case WM_SYSCHAR:
      if (on_mnemonic(*v, wParam)) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// ---- The frame -------------------------------------------------------------------------

void arrange(Viewer& v) {
  RECT c{};
  GetClientRect(v.frame, &c);
  for (int i = 0; i < 3; ++i)
    MoveWindow(v.buttons[i], 6 + i * (kButtonWidth + 6), 4, kButtonWidth, kButtonHeight, TRUE);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const int top = kBarHeight + 1;
  const int height = std::max(0, static_cast<int>(c.bottom) - top);
  const int width = std::max(0, static_cast<int>(c.right) - bar);
  MoveWindow(v.pane, 0, top, width, height, TRUE);
  MoveWindow(v.scrollbar, width, top, bar, height, TRUE);
  relayout(v, false);
}

void on_command(Viewer& v, int id) {
  switch (id) {
    case kContentsButton:
      go_to(v, 0, true);
      break;
    case kBackButton:
      go_back(v);
      break;
    case kHistoryButton:
      go_to(v, kHistoryTopic, true);
      break;
    default:
      return;
  }
  SetFocus(v.pane);  // keys keep scrolling the text after a button was used
}

// Alt+C, Alt+B, Alt+H, and the letters alone, press the buttons.
bool on_mnemonic(Viewer& v, WPARAM ch) {
  // Setting bit 0x20 folds capitals to small letters: 'C' (0x43) becomes 'c' (0x63). The character
  // Backspace sends, 0x08, becomes 0x28 and matches nothing, so Backspace goes back once, through
  // pane_key.
  switch (ch | 0x20) {
    case 'c':
      on_command(v, kContentsButton);
      return true;
    case 'b':
      // With an empty Back list the key still counts as handled, so Alt+B is not passed on to
      // DefWindowProc.
      if (!v.back.empty()) on_command(v, kBackButton);
      return true;
    case 'h':
      on_command(v, kHistoryButton);
      return true;
    default:
      return false;
  }
}

LRESULT frame_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Viewer* v = g_viewer.get();
  if (!v || v->frame != hwnd) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_SIZE:
      // open_viewer creates the pane last, so a stored pane handle means the buttons and scroll
      // bar have been created before it.
      if (v->pane) arrange(*v);
      save_placement(*v);
      return 0;
    case WM_MOVE:
      save_placement(*v);
      return 0;
    case WM_SETFOCUS:
      // The frame has no key handling of its own beyond the Alt letters, so it hands the focus on
      // to the pane.
      if (v->pane) SetFocus(v->pane);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT c{};
      GetClientRect(hwnd, &c);
      const RECT bar{0, 0, c.right, kBarHeight};
      detail::FillSys(dc, bar, COLOR_BTNFACE);
      const RECT line{0, kBarHeight, c.right, kBarHeight + 1};
      FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_COMMAND:
      on_command(*v, wParam);
      return 0;
    case WM_VSCROLL:
      on_vscroll(*v, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:  // over the buttons or the scroll bar
      on_wheel(*v, wParam);
      return 0;
    case WM_SYSCHAR:
      if (on_mnemonic(*v, wParam)) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DESTROY:
      save_placement(*v);
      return 0;
    case WM_NCDESTROY:
      delete_fonts(v->fonts);
      // Frees the state `v` points to, so nothing after this line may use it; DefWindowProc needs
      // just the handle.
      g_viewer.reset();
      return DefWindowProc(hwnd, message, wParam, lParam);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// ---- Opening ---------------------------------------------------------------------------

bool register_classes(HICON icon) {
  WNDCLASS info;
  // The classes outlive the viewer, so reopening skips the registration. The icon therefore stays
  // the one given at the first registration. Each class is checked separately, so a call that
  // failed on the second can be repeated.
  if (!GetClassInfo(0, kViewerClass, &info)) {
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS;
    wc.hIcon = icon;
    wc.lpfnWndProc = frame_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // A system colour index plus one stands in for a brush handle, the form FillRect also accepts.
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kViewerClass;
    if (!RegisterClass(&wc)) return false;
  }
  if (!GetClassInfo(0, kTextClass, &info)) {
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = pane_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kTextClass;
    if (!RegisterClass(&wc)) return false;
  }
  return true;
}

// Creates the windows but leaves the frame hidden and the children at placeholder sizes. v.file is
// still empty at this point, so nothing may be laid out; show_help_topic stores the file, calls
// arrange() and shows the frame. Returns 0, with the state released, when the frame cannot be
// created.
HWND open_viewer(const std::string& caption, const std::string& name, HICON icon) {
  if (!register_classes(icon)) return 0;
  // Has to exist before the windows do, because their procedures look the viewer up here.
  g_viewer = std::make_unique<Viewer>();
  Viewer& v = *g_viewer;
  v.name = name;
  create_fonts(v.fonts);
  const RECT place = saved_placement(name);
  v.frame =
      CreateWindow(kViewerClass, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.left,
                   place.top, place.right - place.left, place.bottom - place.top, 0, 0, 0, nullptr);
  if (!v.frame) {
    delete_fonts(v.fonts);
    g_viewer.reset();
    return 0;
  }
  static const char* const kLabels[] = {"&Contents", "&Back", "&History"};
  for (int i = 0; i < 3; ++i)
    v.buttons[i] =
        CreateWindow("button", kLabels[i], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0,
                     kButtonWidth, kButtonHeight, v.frame, static_cast<HMENU>(i + 1), 0, nullptr);
  v.scrollbar = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 16, 16,
                             v.frame, static_cast<HMENU>(kScrollBar), 0, nullptr);
  v.pane = CreateWindow(kTextClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 16, 16, v.frame,
                        static_cast<HMENU>(kTextPane), 0, nullptr);
  return v.frame;
}

}  // namespace

HWND show_help_topic(HelpFile file, const std::string& path, const std::string& name, int topic,
                     HICON icon) {
  // Tested before anything changes, so a bad index leaves an open viewer as it was.
  if (topic < 0 || topic >= static_cast<int>(file.topics.size())) return 0;
  // Read before v.path is overwritten below; a viewer that does not exist yet counts as a
  // different file.
  const bool same_file = g_viewer && g_viewer->path == path;
  if (!g_viewer) {
    if (!open_viewer(file.caption, name, icon)) return 0;
  } else {
    SetWindowText(g_viewer->frame, file.caption.c_str());
  }
  Viewer& v = *g_viewer;
  if (!same_file) {
    // Both lists hold indices into the old file's topics, which would name other topics, or none,
    // in the new one.
    v.back.clear();
    v.visited.clear();
  }
  v.file = std::move(file);
  v.path = path;
  v.name = name;
  // open_viewer leaves the frame hidden, so a frame that is not visible still needs its first
  // arrangement.
  const bool opening = !IsWindowVisible(v.frame);
  if (opening) {
    v.topic = topic;
    v.visited.push_back(topic);
    v.layout_width = -1;  // the file or topic may be new at the same width
    arrange(v);
    update_buttons(v);
    ShowWindow(v.frame, SW_SHOWNORMAL);
  } else {
    // With a different file `remember` is false, because v.topic is still an index into the old
    // one and must not reach the Back list.
    go_to(v, topic, same_file);
    if (IsIconic(v.frame)) ShowWindow(v.frame, SW_RESTORE);
    BringWindowToTop(v.frame);
  }
  SetActiveWindow(v.frame);
  SetFocus(v.pane);
  UpdateWindow(v.frame);
  return v.frame;
}

// DestroyWindow runs frame_proc before it returns, and WM_NCDESTROY there frees g_viewer, so the
// viewer is not touched after the call.
void close_help_viewer() {
  if (g_viewer) DestroyWindow(g_viewer->frame);
}

HWND help_viewer_window() {
  return g_viewer ? g_viewer->frame : 0;
}

// Empty both without a viewer and on the History page; help_viewer_shows_history() tells the two
// apart.
std::string help_viewer_topic_id() {
  if (!g_viewer || g_viewer->topic == kHistoryTopic) return "";
  return g_viewer->file.topics[static_cast<std::size_t>(g_viewer->topic)].id;
}

bool help_viewer_shows_history() {
  return g_viewer && g_viewer->topic == kHistoryTopic;
}
int help_viewer_scroll() {
  return g_viewer ? g_viewer->scroll : 0;
}
int help_viewer_focus_jump() {
  return g_viewer ? g_viewer->focus_jump : -1;
}
// The pointer refers into the viewer: it dangles once the viewer closes, and relayout() replaces
// the contents it points to.
const Layout* help_viewer_layout() {
  return g_viewer ? &g_viewer->layout : nullptr;
}

// Where topic point (0, 0) lies in the frame's client area; adding a run's x and y gives its place
// there. With the pane at y = 31 and 40 pixels scrolled off, the origin is y = -9, so a run at y =
// 100 appears at 91.
POINT help_viewer_text_origin() {
  if (!g_viewer) return POINT{0, 0};
  POINT p{0, 0};
  MapWindowPoints(g_viewer->pane, g_viewer->frame, &p, 1);
  return POINT{p.x, p.y - g_viewer->scroll};
}

}  // namespace w16::help
