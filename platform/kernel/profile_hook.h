// Test hook into settings-file writes: lets a test stop a writer at a known point (and
// kill it there) to check that the file is never left half-written.
#pragma once

namespace w16::detail {

enum class ProfileWriteStage {
  kTempWritten,  // the new contents are on disk in the temporary file, not yet in place
  kReplaced,     // the temporary file has replaced the settings file; the lock is still held
};
using ProfileWriteHook = void (*)(ProfileWriteStage stage);

// Null removes the hook.
void set_profile_write_hook(ProfileWriteHook hook);

}  // namespace w16::detail
