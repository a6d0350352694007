// The menus STEREX (the main window's normal menu) and "STOP" (put on the window while a
// picture is computed). Both have one layout; "STOP" greys every command that would
// replace an image or change a setting and offers "&Stop!" in the place of "&Go!".
#include "platform/user/resources.h"
#include "resources/command_ids.h"
#include "resources/program_resources.h"

using namespace w16;

namespace {

MenuTemplate ProgramMenu(const char* name, bool computing) {
  // Greyed in the menu "STOP" only.
  const UINT normal = computing ? MF_GRAYED : MF_ENABLED;
  MenuItemTemplate separator{"", 0, MF_SEPARATOR, {}};
  MenuItemTemplate file{"&File", 0, MF_POPUP, {}};
  file.children = {
      {"&Open Surface...", IDM_OPENSURFACE, normal, {}},
      {"&Generate Surface...", IDM_GENERATESURFACE, normal, {}},
      separator,
      // Enabled by the end of the first computation.
      {"&Save Output...", IDM_SAVEOUTPUT, MF_GRAYED, {}},
      separator,
      {"&Exit", IDM_EXIT, normal, {}},
  };
  MenuItemTemplate options{"&Options", 0, MF_POPUP, {}};
  options.children = {
      {"&Load Pattern...", IDM_LOADPATTERN, normal, {}},
      {"&Settings...", IDM_SETTINGS, normal, {}},
      separator,
      {"Adjust &Window", IDM_ADJUSTWINDOW, MF_STRING, {}},
  };
  MenuItemTemplate help{"&Help", 0, MF_POPUP | MF_HELP, {}};
  help.children = {
      {"&Help", IDM_HELP, MF_STRING, {}},
      {"&About...", IDM_ABOUT, MF_STRING, {}},
  };
  // "&Go!" is greyed until a pattern and a surface exist; "&Stop!" is always enabled.
  MenuItemTemplate command = computing ? MenuItemTemplate{"&Stop!", IDM_STOP, MF_STRING, {}}
                                       : MenuItemTemplate{"&Go!", IDM_GO, MF_GRAYED, {}};
  return MenuTemplate{name, {file, command, options, help}};
}

}  // namespace

const MenuTemplate& SterexMenuTemplate() {
  static const MenuTemplate menu = ProgramMenu("STEREX", false);
  return menu;
}

const MenuTemplate& StopMenuTemplate() {
  static const MenuTemplate menu = ProgramMenu("STOP", true);
  return menu;
}
