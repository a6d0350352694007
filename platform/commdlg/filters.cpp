// Reading the filter list.
#include "platform/commdlg/filters.h"

namespace w16::commdlg {

std::vector<FilterPair> ParseFilters(const char* list) {
  std::vector<FilterPair> pairs;
  if (!list) return pairs;
  const char* p = list;
  while (*p) {
    FilterPair pair;
    pair.description = p;
    // The + 1 steps over the ending zero. With "Text\0*.txt\0\0" p moves on to "*.txt", then to
    // the empty string that stops the loop.
    p += pair.description.size() + 1;
    if (!*p) break;
    pair.pattern = p;
    p += pair.pattern.size() + 1;
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

bool HasWildcard(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

}  // namespace w16::commdlg
