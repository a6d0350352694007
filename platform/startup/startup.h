// The program's start as the original platform's loader made it: the layer picks the host,
// makes the program's instance and calls the program's start-up function, whose result
// becomes the process's exit code.
#pragma once

#include <string>

#include "platform/types.h"

namespace w16 {

// The program's start-up function: instance, previous instance, command line, show command.
using StartupFunction = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                int show);

// The instance handle every program gets (one program per process).
constexpr HINSTANCE kProgramInstance = 1;

// The show command for a command line: SW_SHOWMINIMIZED when it holds the X toolkits'
// option -iconic (or --iconic), which is then taken out of it, else SW_SHOWNORMAL. The
// remaining arguments are joined with single spaces into `commandLine`.
int ShowCommandFromArguments(int argc, char** argv, std::string* commandLine);

// Selects the host (SDL2 unless STEREX_HOST names another) and calls `start` with the
// program's instance, no previous instance (every running copy is a process of its own,
// with its own window classes), the command line and the show command. Returns the
// start-up function's result, or 1 when no host can start (the host has said why).
int RunProgram(int argc, char** argv, StartupFunction start);

}  // namespace w16
