/*
 * Fills the platform's registry before anything is looked up by name; the templates and icon
 * pixels live in function statics, so they outlast the call.
 */
#include "resources/program_resources.h"

void RegisterProgramResources() {
  w16::RegisterDialogTemplate(MeterDlgTemplate());
  w16::RegisterDialogTemplate(OptionsTemplate());
  w16::RegisterDialogTemplate(SelectTemplate());
  w16::RegisterDialogTemplate(AboutTemplate());
  w16::RegisterDialogTemplate(OpenSaveDlgTemplate());
  w16::RegisterMenuTemplate(SterexMenuTemplate());
  w16::RegisterMenuTemplate(StopMenuTemplate());
  w16::RegisterIconResource("STEREX", SterexIconImage());
}
