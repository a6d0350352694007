// Crash-safe replacement of private-profile files.
#pragma once

#include <string>

#include "platform/kernel/profile_edit.h"

namespace w16::detail {

// Read-modify-write under an exclusive lock on PATH.lock (removed again when the write
// ends): the edit is applied to what the
// file holds now (nothing when it is missing), and the result replaces the file through a
// temporary file in the same directory that is synced and renamed over it, so a reader or
// a crash sees either the old or the new contents, whole. A missing file is created only
// when create is true. False when the file could not be read or replaced, or is read-only
// for the user (it is then left as it is).
bool update_profile_file(const std::string& path, bool create, const ProfileEdit& edit);

}  // namespace w16::detail
