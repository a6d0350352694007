// The program's resources as data: its dialog templates, menus and icon, registered with
// the platform's resource registry so that CreateDialog, DialogBox, LoadMenu and LoadIcon
// find them by name.
#pragma once

#include "platform/user/resources.h"
#include "platform/user/user.h"

// Each template's table.
const w16::DialogTemplate& MeterDlgTemplate();
const w16::DialogTemplate& OptionsTemplate();
const w16::DialogTemplate& SelectTemplate();
const w16::DialogTemplate& AboutTemplate();
const w16::DialogTemplate& OpenSaveDlgTemplate();
const w16::MenuTemplate& SterexMenuTemplate();
const w16::MenuTemplate& StopMenuTemplate();
// The icon STEREX.
w16::IconImage SterexIconImage();

// Registers every table above (again, harmlessly, when called twice).
void RegisterProgramResources();
