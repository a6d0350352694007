// The help viewer window: one top-level window that shows one topic of a help file at a
// time, with Contents, Back and History buttons, a vertical scroll bar, and jumps that a
// click, or Tab and Enter, follows. Internal to the layer; tests use it to look inside.
#pragma once

#include <string>

#include "platform/help/help_file.h"
#include "platform/help/help_layout.h"
#include "platform/types.h"

namespace w16::help {

// The viewer's class name.
inline constexpr char kViewerClass[] = "W16HelpViewer";
// The settings file and key where the viewer keeps its place on the screen (one section
// per help file name).
inline constexpr char kPlacementFile[] = "WINHELP.INI";
inline constexpr char kPlacementKey[] = "Window";

// Button ids.
inline constexpr int kContentsButton = 1;
inline constexpr int kBackButton = 2;
inline constexpr int kHistoryButton = 3;
inline constexpr int kScrollBar = 4;
inline constexpr int kTextPane = 5;

// Shows the topic in the viewer, opening it when it is not open; `name` is the file's
// name as the program gave it (the placement's section), `icon` the program's icon that
// the desktop shows for the viewer (0 for none). Returns the viewer.
HWND show_help_topic(HelpFile file, const std::string& path, const std::string& name, int topic,
                     HICON icon = 0);
// Closes the viewer if it is open.
void close_help_viewer();

// ---- For tests ------------------------------------------------------------------------
HWND help_viewer_window();
// The id of the topic shown ("" for the History page or when closed).
std::string help_viewer_topic_id();
bool help_viewer_shows_history();
int help_viewer_scroll();      // pixels of the topic scrolled out at the top
int help_viewer_focus_jump();  // the jump Tab selected, or -1
// The layout of what is shown, and where its top left lies in the client area.
const Layout* help_viewer_layout();
POINT help_viewer_text_origin();
// The text of the last message box WinHelp showed (a missing or broken file).
const std::string& help_last_message();

}  // namespace w16::help
