// The words of the dialogs' message boxes. Internal to the common dialogs.
#pragma once

#include <string>

namespace w16::commdlg {

enum class Problem { FileNotFound, PathNotFound, Replace, CannotReadFolder };

// The box's text for `name` (as the dialog shows it); `error` is an errno for
// CannotReadFolder.
std::string ProblemText(Problem problem, const std::string& name, int error = 0);

}  // namespace w16::commdlg
