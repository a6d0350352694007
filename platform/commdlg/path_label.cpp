// Shortening a path with "..." in the middle.
#include "platform/commdlg/path_label.h"

#include <vector>

#include "platform/commdlg/paths.h"

namespace w16::commdlg {

std::string ShortenPath(const std::string& path, int width,
                        const std::function<int(const std::string&)>& measure) {
  if (measure(path) <= width) return path;
  std::vector<std::string> parts = PathParts(path);
  if (parts.size() >= 2) {
    // Keep the first folder and the longest run of last parts that fits.
    std::string head = "/" + parts.front() + "/...";
    std::string best;
    std::string tail;
    for (std::size_t i = parts.size() - 1; i >= 1; --i) {
      tail = "/" + parts[i] + tail;
      if (measure(head + tail) > width) break;
      best = head + tail;
    }
    if (!best.empty()) return best;
  }
  // Only the end fits: as many of the last letters as fit after "...".
  std::string end;
  for (std::size_t n = 1; n <= path.size(); ++n) {
    std::string candidate = "..." + path.substr(path.size() - n);
    if (measure(candidate) > width) break;
    end = candidate;
  }
  return end.empty() ? "..." : end;
}

}  // namespace w16::commdlg
