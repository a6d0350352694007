// The record's filter list: pairs of a description and a pattern, each ended by a zero,
// the list by an empty string. Internal to the common dialogs.
#pragma once

#include <string>
#include <vector>

namespace w16::commdlg {

struct FilterPair {
  std::string description;
  std::string pattern;  // one or more patterns separated by ';'
};

// The pairs of `list` (null for none); a description without its pattern ends the list.
std::vector<FilterPair> ParseFilters(const char* list);
// Whether typed text is a pattern rather than a name.
bool HasWildcard(const std::string& text);

}  // namespace w16::commdlg
