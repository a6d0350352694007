// Private-profile settings files and the Windows directory they live in.
//
// Reads never create anything and scan the file once, holding no more than one line
// (profile_read.cpp). Each write is a locked read-modify-write with an atomic replace
// (profile_store.cpp), so a crash or a second running copy never loses a key. No failure,
// not even one to allocate memory, leaves these functions other than as their result.
//
// A value enclosed in a pair of double or single quotes is read without them.
//
// GetPrivateProfileInt reads an optional sign and decimal digits and returns the low 16
// bits of the 32-bit result, so a negative number written by the program reads back as
// the same 16-bit signed value (the published text says a negative value gives zero; the
// program's 16-bit signed settings then would not survive a restart). Text without a
// number gives 0; a key with an empty value gives the default, like a missing one.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/path_lookup.h"
#include "platform/kernel/profile_lines.h"
#include "platform/kernel/profile_read.h"
#include "platform/kernel/profile_store.h"

namespace w16 {
namespace {

std::string home_directory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "";
}

std::string windows_directory() {
  // A relative XDG_CONFIG_HOME is ignored, as the base directory convention asks.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    std::string home = home_directory();
    if (home.empty()) return "";
    base = home + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return (base == "/" ? "" : base) + "/sterex";
}

bool is_bare_name(LPCSTR file) {
  return std::strchr(file, '/') == nullptr;
}

// Creates the directory and any missing parents, new ones readable by the user only.
bool make_directories(const std::string& dir) {
  for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    std::string part = dir.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int copy_text(std::string_view text, LPSTR buffer, int size) {
  int n = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1)));
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

// Names one after another, each ended by a null, the list ended by one more. A list that
// does not fit is cut within its last name, still ended by two nulls.
int copy_list(const std::vector<std::string>& names, LPSTR buffer, int size) {
  std::string list;
  for (const std::string& name : names) {
    list += name;
    list += '\0';
  }
  if (list.size() + 1 <= static_cast<std::size_t>(size)) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<int>(list.size());  // every null but the last one counts
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), static_cast<std::size_t>(size - 2));
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

bool has_line_break(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// Names and values that would read back as something else (a line break starting a new
// key or section, a bracket ending the section name early, an equals sign inside a key)
// are refused rather than written.
bool writable(LPCSTR section, LPCSTR key, LPCSTR text) {
  std::string_view s = detail::trim_blanks(section);
  if (s.empty() || has_line_break(s) || s.find(']') != std::string_view::npos) return false;
  if (key != nullptr) {
    std::string_view k = detail::trim_blanks(key);
    if (k.empty() || has_line_break(k) || k.find('=') != std::string_view::npos ||
        k.front() == '[' || k.front() == ';') {
      return false;
    }
  }
  return text == nullptr || !has_line_break(text);
}

}  // namespace

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  std::string dir = windows_directory();
  if (dir.size() + 1 > 0xFFFF) return 0;
  UINT needed = static_cast<UINT>(dir.size() + 1);
  if (buffer == nullptr || size < needed) return dir.empty() ? 0 : needed;
  std::memcpy(buffer, dir.c_str(), needed);
  return static_cast<UINT>(dir.size());
}

std::string ResolveProfilePath(LPCSTR file) {
  if (file == nullptr || *file == '\0') return "";
  if (!is_bare_name(file)) return detail::resolve_path_ignoring_case(file);
  std::string dir = windows_directory();
  if (dir.empty()) return "";
  return detail::resolve_path_ignoring_case(dir + "/" + file);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size,
                            LPCSTR file) {
  if (buffer == nullptr || size <= 0) return 0;
  try {
    std::string path = ResolveProfilePath(file);
    if (section == nullptr || key == nullptr) {
      std::vector<std::string> names;
      if (!path.empty()) {
        std::optional<std::string_view> listed;
        if (section != nullptr) listed = section;
        names = detail::read_profile_names(path, listed, static_cast<std::size_t>(size));
      }
      return copy_list(names, buffer, size);
    }
    std::optional<std::string> value;
    if (!path.empty()) value = detail::read_profile_value(path, section, key);
    if (value) return copy_text(*value, buffer, size);
    return copy_text(defaultText ? defaultText : "", buffer, size);
  } catch (const std::exception&) {
    // Out of memory for a very long line: nothing can be read, as from a missing file.
    if (section == nullptr || key == nullptr) return copy_list({}, buffer, size);
    return copy_text(defaultText ? defaultText : "", buffer, size);
  }
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
  auto fallback = static_cast<UINT>(defaultValue);
  if (section == nullptr || key == nullptr) return fallback;
  std::optional<std::string> value;
  try {
    std::string path = ResolveProfilePath(file);
    if (path.empty()) return fallback;
    value = detail::read_profile_value(path, section, key);
  } catch (const std::exception&) {
    return fallback;
  }
  if (!value || value->empty()) return fallback;

  std::size_t i = 0;
  bool negative = false;
  if ((*value)[0] == '-' || (*value)[0] == '+') {
    negative = (*value)[0] == '-';
    ++i;
  }
  std::uint32_t number = 0;  // wraps modulo 2^32 like the original's 32-bit arithmetic
  for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i) {
    number = number * 10u + static_cast<std::uint32_t>((*value)[i] - '0');
  }
  if (negative) number = 0u - number;
  return static_cast<UINT>(number & 0xFFFFu);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file) {
  if (section == nullptr || file == nullptr || !writable(section, key, text)) return FALSE;
  try {
    std::string path = ResolveProfilePath(file);
    if (path.empty()) return FALSE;
    bool removing = key == nullptr || text == nullptr;
    if (!removing && is_bare_name(file) && !make_directories(windows_directory())) return FALSE;

    detail::ProfileEdit edit{detail::ProfileEdit::Kind::kSet, section, key ? key : "",
                             text ? text : ""};
    if (key == nullptr) {
      edit.kind = detail::ProfileEdit::Kind::kEraseSection;
    } else if (text == nullptr) {
      edit.kind = detail::ProfileEdit::Kind::kEraseKey;
    }
    return detail::update_profile_file(path, !removing, edit) ? TRUE : FALSE;
  } catch (const std::exception&) {
    return FALSE;  // the file is replaced only once the new one is complete
  }
}

}  // namespace w16
