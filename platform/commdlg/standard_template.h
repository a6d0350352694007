// The layout of the file dialogs when the record names no template of its own.
// Internal to the common dialogs.
#pragma once

#include "platform/user/resources.h"

namespace w16::commdlg {

// "Open" or "Save As", with plain static labels and the documented control ids.
DialogTemplate StandardTemplate(bool save);

}  // namespace w16::commdlg
