// A packed DIB that frees itself.
#pragma once

#include <memory>
#include <string>

#include "image/dib.h"

struct DibDeleter {
  void operator()(BYTE* dib) const {
    if (dib != nullptr) DibFree(dib);
  }
};
using Dib = std::unique_ptr<BYTE, DibDeleter>;

// A file name as the user gave it. The layer's file functions would look for a bare name
// in the settings directory, so it is made relative to the current directory.
inline std::string AsGiven(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}
