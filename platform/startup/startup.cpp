#include "platform/startup/startup.h"

#include <cstring>

#include "platform/host/host.h"
#include "platform/user/user.h"

namespace w16 {

int ShowCommandFromArguments(int argc, char** argv, std::string* commandLine) {
  int show = SW_SHOWNORMAL;
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-iconic") == 0 || std::strcmp(argv[i], "--iconic") == 0) {
      show = SW_SHOWMINIMIZED;
      continue;
    }
    if (!line.empty()) line += ' ';
    line += argv[i];
  }
  if (commandLine) *commandLine = line;
  return show;
}

int RunProgram(int argc, char** argv, StartupFunction start) {
  std::string commandLine;
  const int show = ShowCommandFromArguments(argc, argv, &commandLine);
  if (!host::SelectHost(nullptr)) return 1;
  const int result = start(kProgramInstance, 0, commandLine.data(), show);
  // A program's windows end with it: one it left open (the help viewer, a modeless
  // window) is destroyed here, so that its controls free what they hold.
  for (int left = 64; left > 0; --left) {
    const HWND window = GetTopWindow(0);
    if (!window || !DestroyWindow(window)) break;
  }
  return result;
}

}  // namespace w16
