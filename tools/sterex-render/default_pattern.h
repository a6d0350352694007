// Where sterex-render finds the project's default pattern when none is given.
#pragma once

#include <string>
#include <vector>

// The places looked at, in order: the installed data directory next to the executable
// (<prefix>/bin/../share/sterex), then the source tree's resources/.
std::vector<std::string> DefaultPatternCandidates();

// The first candidate that exists, or empty.
std::string FindDefaultPattern();
