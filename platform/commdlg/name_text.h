// File names between the disk and the dialog: names on disk are bytes, usually UTF-8;
// the layer's text is Latin-1. Internal to the common dialogs.
#pragma once

#include <string>
#include <string_view>

namespace w16::commdlg {

// What the dialog shows for a name on disk: UTF-8 letters of Latin-1 as themselves, a
// byte that is not UTF-8 as the Latin-1 letter it is (names from older systems), and
// '?' for what the layer cannot show (other letters, control characters).
std::string ShownName(std::string_view disk);

// Typed Latin-1 text as the UTF-8 bytes a name on disk would have.
std::string Utf8FromLatin1(std::string_view text);

}  // namespace w16::commdlg
