// Where the program and the batch tool find their shipped data (the default pattern, the
// help file), relative to the running executable so that an install can be moved.
//
// Installed layout: <prefix>/bin/X reads <prefix>/share/sterex/ (the relative step from
// the binary folder to the data folder comes from the install directories CMake was
// configured with, never an absolute path).
//
// Build tree: CMake writes a marker file, sterex-data-dir.txt, at the top of the build
// tree; it holds the absolute path of the source tree's resources/ folder. An executable
// that is not installed finds it by walking up from its own folder. Installed binaries
// carry no build path: only the marker, which is never installed, does.
#pragma once

#include <string>

namespace w16 {

// The folder that holds the running executable (no trailing slash), or empty when it
// cannot be told.
std::string executable_directory();

// The data folder for an executable in exe_dir: <exe_dir>/../share/sterex when that
// folder exists, else the folder named by the first sterex-data-dir.txt found in exe_dir
// or one of its parents, else empty. Exposed for tests; programs use data_directory().
std::string data_directory_for(const std::string& exe_dir);

// data_directory_for(executable_directory()).
std::string data_directory();

// The path of a data file in data_directory(), its name matched without regard to case;
// empty when the folder or the file is missing.
std::string find_data_file(const std::string& name);

// The name of the build tree's marker file.
inline constexpr char kDataDirMarker[] = "sterex-data-dir.txt";

}  // namespace w16
