// The entries that LB_DIR and CB_DIR add: files that match a pattern, directories
// as "[name]" and drives as "[-c-]". Internal to the layer.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace w16::detail {

// The patterns of a file pattern list separated by ';' ("*.*" stands for every name); "*"
// when there is none.
std::vector<std::string> SplitPatterns(const std::string& filespec);
// Whether `name` matches one of the patterns, without regard to (ASCII) case.
bool MatchesAny(const std::vector<std::string>& patterns, const char* name);

// `filespec` is a pattern ("*.bmp", "*.bmp;*.dib", "*.*") optionally after a directory
// ("/home/me/*.bmp"); matching ignores case, as the original file system did. Files come
// first, then directories, then drives, each group sorted. False when the directory
// cannot be read.
bool ListDirectory(WPARAM attributes, const char* filespec, std::vector<std::string>* entries);

}  // namespace w16::detail
