// Reading and replacing whole private-profile files.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/kernel/profile_text.h"

namespace w16::detail {

// The file's contents, or nullopt when it cannot be read. Never creates anything.
std::optional<std::string> read_profile_file(const std::string& path);

// Read-modify-write under an exclusive lock on PATH.lock: the edit is applied to what the
// file holds now (nothing when it is missing), and the result replaces the file through a
// temporary file in the same directory that is synced and renamed over it, so a reader or
// a crash sees either the old or the new contents, whole. A missing file is created only
// when create is true. False when the file could not be read or replaced.
bool update_profile_file(const std::string& path, bool create,
                         const std::function<void(ProfileText&)>& edit);

}  // namespace w16::detail
