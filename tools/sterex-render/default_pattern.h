// Which pattern sterex-render takes when none is given: the one the settings file names
// under DefaultPattern, found as the window program finds it, else the project's default.
#pragma once

#include <string>

// The project's default pattern in the data folder, or empty when it is missing.
std::string FindProjectDefaultPattern();

// The text of Output/DefaultPattern in the settings file, or empty when it names none.
std::string SettingsPatternName(const char* settingsFile);

// Where the window program opens a DefaultPattern name: a name with a folder as given; a
// bare name in the current directory, else in the data folder (where the current
// directory's copy is then missing; the current directory's path is given back when
// neither has it, so that the error names it).
std::string LocateSettingsPattern(const std::string& name);
