// Answers to settings-file reads, each from one pass over the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace w16::detail {

// The value of the first key of the name in the first section of the name, without the
// quotes when it is enclosed in a pair of double or single quotes; nullopt when the file,
// section or key is missing or the file cannot be read.
std::optional<std::string> read_profile_value(const std::string& path, std::string_view section,
                                              std::string_view key);

// The section names of the file (section empty) or the key names of the first section of
// that name, in file order, each once. Collecting stops once the names, each followed by a
// null, take `limit` bytes: more could not be returned. Empty when the file is missing.
std::vector<std::string> read_profile_names(const std::string& path,
                                            const std::optional<std::string_view>& section,
                                            std::size_t limit);

// The descriptor of a settings file opened for reading, or -1 (missing, unreadable, a
// directory). The caller closes it.
int open_profile_file(const std::string& path);

}  // namespace w16::detail
