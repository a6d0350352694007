// Looks a path up without regard to case, as the original file system did.
#pragma once

#include <string>

namespace w16::detail {

// The path as it exists on disk when each component matches an entry of its directory
// exactly or, failing that, without regard to ASCII case (the first match in byte order
// when several differ only in case). Components from the first one that matches nothing
// onwards are kept as given, so a name to be created keeps the spelling it was given.
std::string resolve_path_ignoring_case(const std::string& path);

}  // namespace w16::detail
