// The current folder as the dialog's label shows it. Internal to the common dialogs.
#pragma once

#include <functional>
#include <string>

namespace w16::commdlg {

// `path` as it fits `width` by `measure`: whole when it fits, else the first folder, "..."
// and as many of the last parts as fit ("/home/.../tiles/bmp"), else the end of the path
// after "...".
std::string ShortenPath(const std::string& path, int width,
                        const std::function<int(const std::string&)>& measure);

}  // namespace w16::commdlg
