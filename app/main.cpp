// The executable: the program's resources become known to the layer, as the loader made
// a module's resources known, then the layer starts the program.
#include "app/startup.h"
#include "platform/startup/startup.h"
#include "resources/program_resources.h"

namespace {

int Start(w16::HINSTANCE instance, w16::HINSTANCE previous, w16::LPSTR commandLine, int show) {
  return WinMain(instance, previous, commandLine, show);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterProgramResources();
  return w16::RunProgram(argc, argv, Start);
}
