// The program's resources as data: its dialog templates, registered with the platform's
// resource registry so that CreateDialog and DialogBox find them by name.
#pragma once

#include "platform/user/resources.h"

// Each template's table.
const w16::DialogTemplate& MeterDlgTemplate();
const w16::DialogTemplate& OptionsTemplate();
const w16::DialogTemplate& SelectTemplate();
const w16::DialogTemplate& AboutTemplate();
const w16::DialogTemplate& OpenSaveDlgTemplate();

// Registers every table above (again, harmlessly, when called twice).
void RegisterProgramResources();
