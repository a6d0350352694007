// WinHelp: finds and reads the help file, then hands the topic to the viewer; says in a
// message box why when it cannot.
#include <string>

#include "platform/help/help.h"
#include "platform/help/help_file.h"
#include "platform/help/help_locate.h"
#include "platform/help/help_viewer.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"

namespace w16 {
namespace {

constexpr char kCaption[] = "Help";

std::string g_last_message;

void report(HWND window, const std::string& text) {
  g_last_message = text;
  MessageBox(window, text.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
}

std::string missing_message(const std::string& name) {
  std::string text = "Cannot find the help file " + name + ".";
  if (name.find('/') == std::string::npos) {
    text += "\n\nLooked in:";
    for (const std::string& folder : help::help_search_folders()) text += "\n" + folder;
  }
  return text;
}

}  // namespace

namespace help {
const std::string& help_last_message() {
  return g_last_message;
}
}  // namespace help

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, std::uintptr_t data) {
  if (command == HELP_QUIT) {
    help::close_help_viewer();
    return TRUE;
  }
  if (command != HELP_INDEX && command != HELP_KEY) return FALSE;
  if (command == HELP_KEY && data == 0) return FALSE;
  const std::string name = helpFile ? helpFile : "";
  if (name.empty()) return FALSE;

  const std::string path = help::locate_help_file(name);
  if (path.empty()) {
    report(window, missing_message(name));
    return FALSE;
  }
  help::ParseResult parsed = help::load_help_file(path);
  if (!parsed.ok) {
    std::string text = "The help file " + path + " cannot be shown: ";
    if (parsed.line > 0) text += "line " + std::to_string(parsed.line) + ": ";
    report(window, text + parsed.reason + ".");
    return FALSE;
  }
  int topic = 0;
  bool found = true;
  if (command == HELP_KEY) {
    const int keyed = parsed.file.find_keyword(reinterpret_cast<const char*>(data));
    // An unknown keyword still opens the file, at its index.
    found = keyed >= 0;
    if (found) topic = keyed;
  }
  // The viewer shows the program's icon on the desktop, as the program's windows do.
  const HICON icon = IsWindow(window) ? GetClassWord(window, GCW_HICON) : 0;
  if (!help::show_help_topic(std::move(parsed.file), path, name, topic, icon)) return FALSE;
  return found ? TRUE : FALSE;
}

}  // namespace w16
