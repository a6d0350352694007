// Settings-file reads, scanning the file once with memory bounded by one line.
#include "platform/kernel/profile_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <unordered_set>

#include "platform/kernel/descriptor.h"
#include "platform/kernel/profile_lines.h"

namespace w16::detail {
namespace {

// Takes off one pair at most, and only when both ends match. The size test keeps a lone quote,
// which is both front and back, from counting as a pair.
std::string_view without_quotes(std::string_view value) {
  if (value.size() >= 2 && value.front() == value.back() &&
      (value.front() == '"' || value.front() == '\''))
    return value.substr(1, value.size() - 2);
  return value;
}

// Folds the same letters as equal_ignoring_case, so two names share an entry in the set of seen
// names exactly when that function calls them equal.
std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

int open_profile_file(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  // Opening a directory read-only can succeed, so it has to be turned away here.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::optional<std::string> read_profile_value(const std::string& path, std::string_view section,
                                              std::string_view key) {
  Descriptor fd(open_profile_file(path));
  if (fd.get() < 0) return std::nullopt;
  // Names from the reader are trimmed, so the ones asked for must be too, or they would not match.
  section = trim_blanks(section);
  key = trim_blanks(key);
  ProfileLineReader reader(fd.get());
  ProfileLine line;
  do {
    if (!reader.next_header(line)) return std::nullopt;
  } while (!equal_ignoring_case(line.name, section));
  // Only the first section of the name is read.
  while (reader.next_content(line) && line.kind != ProfileLineKind::kSection) {
    // The first match wins. Its value is copied into a string because the view points into the
    // reader, which ends with this call.
    if (line.kind == ProfileLineKind::kKey && equal_ignoring_case(line.name, key))
      return std::string(without_quotes(line.value));
  }
  return std::nullopt;
}

std::vector<std::string> read_profile_names(const std::string& path,
                                            const std::optional<std::string_view>& section,
                                            std::size_t limit) {
  std::vector<std::string> names;
  Descriptor fd(open_profile_file(path));
  if (fd.get() < 0) return names;
  const std::string_view wanted = section ? trim_blanks(*section) : std::string_view();
  std::unordered_set<std::string> seen;  // lower-case names already listed
  std::size_t bytes = 0;
  ProfileLineReader reader(fd.get());
  ProfileLine line;
  auto add = [&](std::string_view name) {
    // A repeated name returns before bytes grows, so only listed names count towards the limit,
    // each in the spelling of its first appearance.
    if (!seen.insert(lower_case(name)).second) return;
    names.emplace_back(name);
    bytes += name.size() + 1;
  };
  if (!section) {
    while (bytes < limit && reader.next_header(line)) add(line.name);
    return names;
  }
  do {
    if (!reader.next_header(line)) return names;
  } while (!equal_ignoring_case(line.name, wanted));
  // The limit is tested before another line is read. With a limit of 10, Width counts 6 and Height
  // 7, so the loop ends at 13 with both names whole.
  while (bytes < limit && reader.next_content(line) && line.kind != ProfileLineKind::kSection) {
    if (line.kind == ProfileLineKind::kKey) add(line.name);
  }
  return names;
}

}  // namespace w16::detail
