// Where sterex-render finds the project's default pattern when none is given.
#pragma once

#include <string>
#include <vector>

// The place looked at: the data folder (<prefix>/share/sterex beside an installed
// <prefix>/bin, the source tree's resources/ for a build that is not installed).
std::vector<std::string> DefaultPatternCandidates();

// The first candidate that exists, or empty.
std::string FindDefaultPattern();
