#include "resources/program_resources.h"

void RegisterProgramResources() {
  w16::RegisterDialogTemplate(MeterDlgTemplate());
}
