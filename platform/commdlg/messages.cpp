// Message box texts, in the words users of the period's dialogs know.
#include "platform/commdlg/messages.h"

#include <cstring>

namespace w16::commdlg {

std::string ProblemText(Problem problem, const std::string& name, int error) {
  switch (problem) {
    case Problem::FileNotFound:
      return name + "\nFile not found.\nPlease verify the correct filename was given.";
    case Problem::PathNotFound:
      return name + "\nPath does not exist.\nPlease verify the correct path was given.";
    case Problem::Replace:
      return name + "\nThis file already exists.\nReplace existing file?";
    case Problem::CannotReadFolder:
      return name + "\nCannot read this directory: " + std::strerror(error) + ".";
  }
  return name;
}

}  // namespace w16::commdlg
