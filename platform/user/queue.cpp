// The message queue: posting and sending, retrieval with WM_PAINT synthesis, translation of
// key presses to characters, dispatch, and the layer's clock.
#include <chrono>

#include "platform/rect_ops.h"
#include "platform/user/user.h"
#include "platform/user/user_state.h"

namespace w16 {
namespace detail {

namespace {

// Feeds the program its messages from one queue in state() and keeps the clock that stamps them.
// PostMessage appends entries, and GetMessage and PeekMessage pump the host and read through
// PeekCore, which cooks raw input when it reaches it and makes WM_QUIT and WM_PAINT from state
// instead of queue entries. TranslateMessage puts characters at the front of the queue, and
// DispatchMessage calls the window procedure. SendMessage bypasses the queue and calls the
// procedure at once. Time is real, or virtual when it is set and advanced by hand.
struct Clock {
  bool virtualOn = false;
  DWORD virtualNow = 0;
};
Clock& clock() {
  static Clock c;
  return c;
}

// A window filter also lets through messages for that window's descendants, and a range of 0 to 0
// means no range.
bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
  if (filter && m.hwnd != filter && !IsDescendant(filter, m.hwnd)) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Parents before children, siblings from the top of the Z order: a parent's paint covers
// its children, so they paint after it.
HWND FindPaint(HWND hwnd, HWND filter) {
  Window* w = Find(hwnd);
  // A hidden window ends the walk for its whole subtree, whatever its children need.
  if (!w || !(w->style & WS_VISIBLE)) return 0;
  // A window outside the filter is passed over, but its children are still searched, since the
  // filter may lie below it.
  if (NeedsPaint(w) && (!filter || IsDescendant(filter, hwnd))) return hwnd;
  for (HWND k : w->children)
    if (HWND p = FindPaint(k, filter)) return p;
  return 0;
}

HWND NextPaintWindow(HWND filter) {
  for (HWND t : state().topLevels)
    if (HWND p = FindPaint(t, filter)) return p;
  return 0;
}

// Looks in three places in order: the queue, a pending quit, then windows that need painting. The
// first match wins.
bool PeekCore(MSG* msg, HWND filter, UINT first, UINT last, UINT remove) {
  auto& s = state();
  auto& q = s.queue;
  for (auto it = q.begin(); it != q.end();) {
    // Cooking can run window procedures that read messages themselves. The mark makes such an
    // inner call pass over the entry instead of cooking it twice.
    if (it->busy) {
      ++it;
      continue;
    }
    if (it->kind != QueueEntry::Kind::Message) {
      // Input becomes a message when it is reached, so hit testing, activation and
      // focus use the windows as they are now.
      it->busy = true;
      MSG m;
      bool got = CookEntry(*it, &m);
      it->busy = false;
      // Input that yields no message is dropped.
      if (!got) {
        it = q.erase(it);
        continue;
      }
      // The result is kept in the entry, so input that fails the filter or is only peeked at is
      // not cooked again.
      it->kind = QueueEntry::Kind::Message;
      it->msg = m;
    }
    if (Matches(it->msg, filter, first, last)) {
      *msg = it->msg;
      if (remove & PM_REMOVE) q.erase(it);
      // Set even when the message stays queued, so GetMessageTime and GetMessagePos follow peeks
      // too.
      s.lastMessage = *msg;
      return true;
    }
    ++it;
  }
  // Quitting is a flag, so matching messages still in the queue come first, even those posted
  // after PostQuitMessage. A read filtered to a window never sees it.
  if (s.quitPosted && !filter && InRange(WM_QUIT, first, last)) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(s.quitCode);
    msg->time = Now();
    msg->pt = s.cursorPos;
    if (remove & PM_REMOVE) s.quitPosted = false;
    s.lastMessage = *msg;
    return true;
  }
  // WM_PAINT only when nothing else waits, as the original platform does: a burst of
  // input or posted work is handled before the screen catches up.
  if (InRange(WM_PAINT, first, last)) {
    // PM_REMOVE has no effect here: WM_PAINT comes back on later reads until the window no longer
    // needs painting.
    if (HWND p = NextPaintWindow(filter)) {
      *msg = MSG{};
      msg->hwnd = p;
      msg->message = WM_PAINT;
      msg->time = Now();
      msg->pt = s.cursorPos;
      s.lastMessage = *msg;
      return true;
    }
  }
  return false;
}

}  // namespace

DWORD Now() {
  if (clock().virtualOn) return clock().virtualNow;
  using namespace std::chrono;
  // Set on the first real reading, so time counts from there and not from system start.
  static const auto start = steady_clock::now();
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void SetVirtualClock(bool on, DWORD start) {
  clock().virtualOn = on;
  clock().virtualNow = start;
}

// Now shows the change only while the virtual clock is on.
void AdvanceVirtualClock(DWORD ms) {
  clock().virtualNow += ms;
}

void RemoveMessagesFor(HWND hwnd) {
  auto& q = state().queue;
  for (auto it = q.begin(); it != q.end();) {
    // A busy entry belongs to a PeekCore further up the stack that still holds its iterator, so it
    // must not be erased. Raw input has not become a message for any window yet and stays as well.
    if (!it->busy && it->kind == QueueEntry::Kind::Message && it->msg.hwnd == hwnd)
      it = q.erase(it);
    else
      ++it;
  }
}

// Queued input counts even if cooking it would yield no message.
bool HasPendingWork() {
  auto& s = state();
  return !s.queue.empty() || s.quitPosted || NextPaintWindow(0) != 0;
}

}  // namespace detail

using namespace detail;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w || !w->proc) return 0;
  auto& s = state();
  ++s.sendDepth;
  LRESULT r = w->proc(hwnd, message, wParam, lParam);
  --s.sendDepth;
  return r;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handle 0 is accepted and queues a message that belongs to no window; an unknown window is
  // refused.
  if (hwnd && !Find(hwnd)) return FALSE;
  auto& s = state();
  QueueEntry e;
  e.kind = QueueEntry::Kind::Message;
  e.serial = s.nextSerial++;
  e.msg.hwnd = hwnd;
  e.msg.message = message;
  e.msg.wParam = wParam;
  e.msg.lParam = lParam;
  // Time and cursor position are those of posting, not of reading.
  e.msg.time = Now();
  e.msg.pt = s.cursorPos;
  s.queue.push_back(std::move(e));
  return TRUE;
}

// Further calls before the quit is read only replace the exit code; there is still one WM_QUIT.
void PostQuitMessage(int exitCode) {
  auto& s = state();
  s.quitPosted = true;
  s.quitCode = exitCode;
}

// Gives 1 for a message, 0 for WM_QUIT and -1 for a bad argument or a window that is gone, so a
// loop that tests only for non-zero keeps running on -1.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  if (!msg) return -1;
  if (hwnd && !Find(hwnd)) return -1;
  for (;;) {
    // The queue is read before the host is pumped, so waiting starts only when nothing matches.
    if (PeekCore(msg, hwnd, first, last, PM_REMOVE)) return msg->message == WM_QUIT ? 0 : 1;
    // Handlers run while cooking may have destroyed the filter window, and waiting for its
    // messages could then go on without end.
    if (hwnd && !Find(hwnd)) return -1;
    const host::Host* h = H();
    if (!h || !h->pump || !h->pump(true, -1)) {
      // The host can deliver nothing more: end the loop as if the program were told to.
      *msg = MSG{};
      msg->message = WM_QUIT;
      return 0;
    }
  }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  const host::Host* h = H();
  // Gives the host a turn first, so input that has just arrived is seen by this call.
  if (h && h->pump) h->pump(false, 0);
  return PeekCore(msg, hwnd, first, last, remove) ? TRUE : FALSE;
}

namespace {

// UTF-8 to the 8-bit character set of the program (Latin-1); others are dropped.
std::vector<BYTE> ToLatin1(const std::string& text) {
  std::vector<BYTE> out;
  for (std::size_t i = 0; i < text.size();) {
    // The lead byte gives the length and the top bits; each further byte adds six. C3 A9 starts as
    // 3, then 3 * 64 + 0x29 gives E9.
    auto c = static_cast<unsigned char>(text[i]);
    unsigned cp;
    int len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      ++i;
      continue;
    }
    // A sequence cut off at the end of the text stops the conversion.
    if (i + static_cast<std::size_t>(len) > text.size()) break;
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    // Zero is dropped together with malformed sequences and code points above FF.
    if (ok && cp > 0 && cp < 0x100) out.push_back(static_cast<BYTE>(cp));
  }
  return out;
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  auto& s = state();
  bool sys = msg->message == WM_SYSKEYDOWN;
  std::vector<BYTE> chars;
  // Bit 29 of a key message's lParam says that Alt was down.
  bool alt = sys && (msg->lParam & (1L << 29));
  bool fromText = false;
  for (auto it = s.keyTexts.begin(); it != s.keyTexts.end(); ++it) {
    // keyId ties the press to the text the desktop typed for it; 0 means no such tie. The text is
    // used once. If none of it fits Latin-1, no character is made, since the key table below is
    // then skipped.
    if (it->keyId == msg->keyId && msg->keyId != 0) {
      chars = ToLatin1(it->text);
      alt = (it->modifiers & input::kAlt) != 0;
      fromText = true;
      s.keyTexts.erase(it);
      break;
    }
  }
  if (!fromText) {
    // Keys the desktop types no text for still make their characters.
    UINT vk = msg->wParam;
    // A negative key state means the key is down. Ctrl+C becomes 3, its place in the alphabet, and
    // Alt+F without Shift becomes 'f', 70 + 32 = 102.
    bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    if (vk == VK_RETURN)
      chars.push_back('\r');
    else if (vk == VK_ESCAPE)
      chars.push_back(27);
    else if (vk == VK_BACK)
      chars.push_back(8);
    else if (vk == VK_TAB)
      chars.push_back('\t');
    else if (vk == VK_SPACE && (sys || ctrl))
      chars.push_back(' ');
    else if (ctrl && !alt && vk >= 'A' && vk <= 'Z')
      chars.push_back(static_cast<BYTE>(vk - 'A' + 1));
    else if (alt && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
      chars.push_back(static_cast<BYTE>((vk >= 'A' && !shift) ? vk + 32 : vk));
  }
  if (chars.empty()) return FALSE;
  UINT charMsg = alt ? WM_SYSCHAR : WM_CHAR;
  // The characters come next, before input that followed the key press.
  auto pos = s.queue.begin();
  // Each character goes in before the same old front entry, so several keep their typed order.
  for (BYTE c : chars) {
    QueueEntry e;
    e.kind = QueueEntry::Kind::Message;
    e.serial = s.nextSerial++;
    e.msg = *msg;
    e.msg.message = charMsg;
    e.msg.wParam = c;
    e.msg.keyId = 0;
    s.queue.insert(pos, std::move(e));
  }
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  Window* w = Find(msg->hwnd);
  if (!w || !w->proc) return 0;
  LRESULT r = w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT && (w = Find(msg->hwnd)) && w->ncPaint) {
    // The frame is drawn even when the procedure painted without BeginPaint.
    w->ncPaint = false;
    SendMessage(msg->hwnd, WM_NCPAINT, 1, 0);
  }
  return r;
}

LRESULT CallWindowProc(WindowProc proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT CallWindowProc(LONG procToken, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProc(ProcFromToken(procToken), hwnd, message, wParam, lParam);
}

BOOL InSendMessage() {
  return FALSE;
}  // one task: no message comes from another

DWORD GetMessageTime() {
  return state().lastMessage.time;
}

// Packs x into the low word and y into the high word, each cut to 16 bits.
DWORD GetMessagePos() {
  const POINT& p = state().lastMessage.pt;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

DWORD GetTickCount() {
  return Now();
}

UINT GetDoubleClickTime() {
  return 500;
}

}  // namespace w16
