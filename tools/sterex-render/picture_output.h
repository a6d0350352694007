// Writing the finished picture so that the output file is either complete or absent.
#pragma once

#include <string>

#include "image/dib.h"

// Fails early, before any rendering, when the output's directory does not exist or is not
// writable, or the output names a directory.
bool CheckOutputPath(const std::string& path, std::string& error);

// Writes the picture to a hidden temporary file in the output's directory, BMP or (for a
// name ending in .png) PNG, and renames it over `path` once it is complete. On failure, or
// when interrupted, the temporary file is removed and `path` is left as it was.
bool WritePictureFile(const std::string& path, const BYTE* picture, std::string& error);
