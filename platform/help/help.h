// The help engine: WinHelp shows a help file in the layer's help viewer.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace w16 {

// Commands (the published values); other commands are refused with 0.
constexpr UINT HELP_QUIT = 0x0002;      // closes the viewer
constexpr UINT HELP_INDEX = 0x0003;     // the file's index (first) topic
constexpr UINT HELP_CONTENTS = 0x0003;  // the same
constexpr UINT HELP_KEY = 0x0101;       // data: the address of a keyword string

// Shows the help file at the asked topic in the viewer: one top-level window, opened on
// the first call and brought to the front at the new topic by later ones. The viewer is
// modeless; its messages come through the program's own message loops. The file is
// looked for by its name beside the program, in the installed data folder, then in the
// current directory, without regard to case; a name with a directory is taken as given.
// A file that is missing or broken gives a message box that says why. Nonzero when the
// viewer shows the topic (or, for HELP_QUIT, when it is closed or was not open).
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, std::uintptr_t data);

}  // namespace w16
