// Internals of USER shared by its source files: the window and class records, the one
// queue, and the focus, capture and activation state. Not part of the program's interface.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/user/user.h"

namespace w16::detail {

struct WindowClass {
  WORD atom = 0;
  std::string name;
  std::string menuName;  // empty: none
  WORD menuId = 0;       // an integer menu resource id, when the name is one
  UINT style = 0;
  WindowProc proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  bool system = false;
  std::vector<BYTE> extra;
  int windows = 0;  // live windows of the class
};

struct Window {
  HWND hwnd = 0;
  std::shared_ptr<WindowClass> cls;
  WindowProc proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = 0;             // child windows only
  HWND owner = 0;              // top-level windows only
  std::vector<HWND> children;  // Z order, top first (creation order)
  RECT rect;                   // child: parent's client coordinates; top-level: screen coordinates
  RECT restore;                // the normal rectangle while minimised or maximised
  std::string text;
  WORD id = 0;     // child windows
  HMENU menu = 0;  // top-level windows
  HINSTANCE instance = 0;
  std::vector<BYTE> extra;
  host::SurfaceId surface = 0;  // top-level windows
  RECT update;                  // client coordinates; empty: nothing to paint
  bool erase = false;
  bool ncPaint = false;
  bool destroying = false;
  bool created = false;          // WM_CREATE answered
  bool placedByDesktop = false;  // top-level made at CW_USEDEFAULT: the desktop places it
};

// One entry of the queue: a posted message, or input that becomes a message when it is
// reached (hit testing then uses the windows as they are at that moment).
struct QueueEntry {
  enum class Kind {
    Message,
    MouseMove,
    MouseButton,
    Key,
    Text,
    Focus,
    KeyboardTaken,
    Moved,
    Minimized
  };
  Kind kind = Kind::Message;
  std::uint64_t serial = 0;
  bool busy = false;  // being turned into a message by an outer scan
  MSG msg;            // Kind::Message
  // Raw input.
  int x = 0, y = 0, button = 0, clicks = 0;
  bool down = false, repeat = false, focused = false;
  UINT vk = 0;
  unsigned modifiers = 0;
  std::string text;
  host::SurfaceId surface = 0;
  int w = 0, h = 0;
  DWORD time = 0;
};

struct DcRecord {
  HDC dc = 0;
  HWND hwnd = 0;
  host::SurfaceId surface = 0;
};

struct UserState {
  std::vector<std::shared_ptr<WindowClass>> classes;
  WORD nextAtom = 0xC000;
  bool systemClassesRegistered = false;

  std::vector<std::unique_ptr<Window>> table;  // indexed by handle
  HWND nextHandle = 2;                         // 0 is none, 1 is HWND_BOTTOM
  std::vector<HWND> topLevels;                 // Z order, top first

  std::list<QueueEntry> queue;
  std::uint64_t nextSerial = 1;
  bool quitPosted = false;
  int quitCode = 0;
  MSG lastMessage;  // the message last retrieved (GetMessageTime, GetMessagePos)
  int sendDepth = 0;

  HWND focus = 0;
  HWND active = 0;
  // The modal popup the layer last asked the desktop to activate in place of the disabled
  // window it had focused, and when; input from the user allows the next request at once.
  HWND focusRedirect = 0;
  DWORD focusRedirectTime = 0;
  HWND capture = 0;
  HWND buttonDownWindow = 0;  // implicit capture between button-down and button-up
  HCURSOR cursor = 0;
  POINT cursorPos;

  BYTE keyState[256] = {};
  bool altAlone = false;  // Alt went down and no other key since (DefWindowProc)
  BYTE asyncKeyState[256] = {};
  DWORD nextKeyId = 1;
  DWORD lastKeyId = 0;  // the latest key press, that typed text belongs to
  bool lastKeyTranslated = false;
  HWND lastKeyWindow = 0;
  struct KeyText {
    DWORD keyId;
    std::string text;
    unsigned modifiers;
  };
  std::vector<KeyText> keyTexts;

  // Double clicks, timed on the layer's clock.
  HWND lastClickWindow = 0;
  int lastClickButton = 0;
  DWORD lastClickTime = 0;
  POINT lastClickPos;
  bool lastClickWasDouble = false;

  std::vector<DcRecord> dcs;
  std::vector<WindowProc> procTokens;
  int cascade = 0;  // default positions of CW_USEDEFAULT windows
};

UserState& state();
// Destroys every window, forgets every class, empties the queue and resets input state.
void ResetUser();

// ---- The handle table (window_handles.cpp) -------------------------------------------------
Window* Find(HWND hwnd);  // null for 0, stale or unknown handles
HWND AllocateHandle();    // 0 when every handle is taken
// Destroys the window's surface and frees its handle; the window is already unlinked.
void FreeWindow(HWND hwnd);
LONG ProcToken(WindowProc proc);
WindowProc ProcFromToken(LONG token);

// ---- The window tree (window_tree.cpp) ---------------------------------------------------
bool IsTopLevel(const Window* w);
Window* TopLevelOf(Window* w);
bool IsDescendant(HWND ancestor, HWND hwnd);  // hwnd == ancestor counts
// Takes the window out of its parent's children or the top-level list.
void Unlink(Window* w);

// ---- Window geometry (windows.cpp) -------------------------------------------------------
// The parts of a window, each in the coordinates of its top-level surface.
RECT WindowRectInSurface(const Window* w);
RECT ClientRectInSurface(const Window* w);
// The client area's visible part in surface coordinates (clipped by every ancestor's
// client area); empty when the window or an ancestor is hidden.
RECT VisibleClientInSurface(const Window* w);
RECT VisibleWindowInSurface(const Window* w);
// Where the client area's top left lies on the screen.
POINT ClientOriginOnScreen(const Window* w);
POINT SurfaceOriginOnScreen(const Window* w);  // of the window's top-level
// Non-client insets: left, top, right, bottom. From the style alone: the frame only; of a
// window: the frame and its menu bar.
RECT NonClientInsets(DWORD style, DWORD exStyle, bool topLevel);
RECT NonClientInsets(const Window* w);
int ClientWidth(const Window* w);
int ClientHeight(const Window* w);
bool Visible(const Window* w);  // the window and all its ancestors

// ---- Classes and creation (classes.cpp, window_create.cpp) -------------------------------
// `system` registers one of the standard control classes (global, found by any instance);
// platform/user/controls/ registers its classes this way from RegisterControlClasses().
WORD RegisterClassInternal(const WNDCLASS* wc, bool system);
std::shared_ptr<WindowClass> FindClass(HINSTANCE instance, LPCSTR name);
void EnsureSystemClasses();
HWND CreateWindowInternal(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                          int y, int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance,
                          void* param);

// ---- Painting (paint.cpp) --------------------------------------------------------------
// Adds a client rectangle to the window's update region, and the overlapped parts of
// its visible children to theirs (a parent's paint draws over them).
void InvalidateClient(Window* w, RECT rect, bool erase);
void InvalidateWhole(Window* w);  // client with erase and frame, children included
bool NeedsPaint(const Window* w);
void ReleaseWindowDCs(HWND hwnd);
// DCs still held on a surface whose framebuffer was replaced stop drawing.
void DetachSurfaceDCs(host::SurfaceId surface);
void PresentSurfaceRect(host::SurfaceId surface, const RECT& r);

// ---- Queue (queue.cpp) -----------------------------------------------------------------
void RemoveMessagesFor(HWND hwnd);
bool HasPendingWork();  // queued input or messages, the quit flag, or a paint to do
DWORD Now();
void SetVirtualClock(bool on, DWORD start);
void AdvanceVirtualClock(DWORD ms);

// ---- Input (input.cpp) -----------------------------------------------------------------
// Turns a raw queue entry into a message; false when it yields none.
bool CookEntry(QueueEntry& e, MSG* out);
// The window under a screen point and its hit-test code (WM_NCHITTEST down the tree).
struct Hit {
  HWND hwnd = 0;
  LRESULT code = HTNOWHERE;
  HWND topLevel = 0;  // the top-level window under the point, even if disabled
};
Hit HitTestScreen(POINT screen);
Window* WindowOfSurface(host::SurfaceId surface);

// ---- Focus and activation (focus.cpp) --------------------------------------------------
// `fromDesktop`: the desktop has already given the window its focus, so it is not asked
// again. Echoing each of its focus changes back as a request of our own makes two requests
// in flight answer each other for ever.
void Activate(HWND topLevel, WPARAM how, bool fromDesktop = false);
void Deactivate();
// The enabled, visible window owned (directly or not) by a disabled top-level window that
// should take the input instead, topmost first; 0 when none.
HWND EnabledOwnedPopup(HWND topLevel);
void ForgetWindow(HWND hwnd);  // resets focus, capture and activation before destruction

// ---- Positions (position.cpp) ----------------------------------------------------------
void SetWindowRectInternal(Window* w, RECT rect, bool sendMessages, bool toHost);
void ShowInternal(HWND hwnd, bool show, bool activate);
// The desktop minimised a top-level window or restored it: its state follows, with
// WM_SIZE, and its size stays what the desktop gives.
void SetMinimizedByDesktop(Window* w, bool minimized);

// ---- Hooks for the menu code, which the menu bar and popup menus fill in ---------------
struct MenuHooks {
  // The height of the menu bar of a top-level window that has a menu; null: no bar.
  int (*bar_height)(HWND hwnd, HMENU menu) = nullptr;
  // Draws the menu bar into the window DC, in the rectangle given (window coordinates).
  void (*paint_bar)(HWND hwnd, HMENU menu, HDC windowDC, const RECT* bar) = nullptr;
  // WM_SYSCOMMAND SC_KEYMENU / SC_MOUSEMENU and WM_NCLBUTTONDOWN on HTMENU; lParam as
  // the message carries it.
  void (*track)(HWND hwnd, HMENU menu, WPARAM command, LPARAM lParam) = nullptr;
  // Loads a class's menu at window creation; null: classes get no menu.
  HMENU (*load_class_menu)(HINSTANCE instance, LPCSTR name) = nullptr;
  // Destroys a window's menu when the window is destroyed.
  void (*destroy_menu)(HMENU menu) = nullptr;
  // The window is being destroyed (its own system menu copy goes with it).
  void (*window_destroyed)(HWND hwnd) = nullptr;
  // Whether WM_SYSCOMMAND SC_CLOSE may close the window: false while its system menu's
  // Close item is greyed. Null: always.
  bool (*close_allowed)(HWND hwnd) = nullptr;
};
// The hooks as the menu code fills them (platform/user/menus/bar.cpp).
MenuHooks MakeMenuHooks();
MenuHooks& menu_hooks();
int MenuBarHeight(const Window* w);  // 0 for none
// One line of the menu bar: what AdjustWindowRect adds for a menu (platform/user/menus/bar.cpp).
int MenuBarLineHeight();

// ---- Host --------------------------------------------------------------------------------
// The host to use: the one set, else the headless host (for code that never chose one).
const host::Host* H();

}  // namespace w16::detail
