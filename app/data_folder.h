// The program's shipped data (the default pattern): <prefix>/share/sterex beside an
// installed executable, else the source tree's resources/ for a build that is not
// installed.
#pragma once

#include <string>

// The path of the named file in the data folder, or empty when it is not there.
std::string FindDataFile(const char* name);
