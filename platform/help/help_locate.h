// Where the help engine looks for a help file the program names.
#pragma once

#include <string>
#include <vector>

namespace w16::help {

// The folders looked in for a bare name, in order: the program's own folder, the
// installed data folder, the current directory (empty entries are left out).
std::vector<std::string> help_search_folders();

// The path of the file: a name with a directory as given (matched without regard to case),
// a bare name in the first of the folders that holds it. Empty when none does.
std::string locate_help_file(const std::string& name);

}  // namespace w16::help
