// The lines of a private-profile file, read one at a time from a descriptor.
//
// Reading never holds more than a fixed chunk and the line at hand, so a file of any
// size costs time in proportion to its size and memory in proportion to its longest line.
//
// Sections and keys are matched without regard to ASCII case; blanks (spaces and tabs)
// around names and values do not count. A UTF-8 byte-order mark at the start of the file
// is not part of the first line's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace w16::detail {

enum class ProfileLineKind { kOther, kSection, kKey };

// One line as the settings format reads it. The views point into the line's raw text.
struct ProfileLine {
  std::string_view raw;  // without the line break; the byte-order mark is kept here
  bool cr = false;       // the line ended in CR LF
  ProfileLineKind kind = ProfileLineKind::kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed
};

class ProfileLineReader {
 public:
  explicit ProfileLineReader(int fd) : m_fd(fd) {}
  ProfileLineReader(const ProfileLineReader&) = delete;
  ProfileLineReader& operator=(const ProfileLineReader&) = delete;

  // The next line, valid until the next call; false at the end of the file or when a
  // read fails (failed() then tells). May throw std::bad_alloc for a very long line.
  bool next(ProfileLine& line);
  // For reads, which need no exact text: the next line that is not blank, parsed, its raw
  // text starting at its first non-blank character. Skips runs of blank lines quickly.
  bool next_content(ProfileLine& line);
  // The next section header, passing over every other line at the speed of a byte loop.
  bool next_header(ProfileLine& line);
  bool failed() const { return m_failed; }
  // The number of lines returned so far.
  std::size_t count() const { return m_count; }

 private:
  bool fill();
  // The next line's bytes without the line feed; at_start tells whether it begins the file.
  bool read_raw(std::string_view& raw, bool& at_start);

  int m_fd;
  char m_chunk[16384];
  std::uint64_t m_base = 0;  // the file offset of the chunk's first byte
  std::size_t m_pos = 0;
  std::size_t m_end = 0;
  bool m_eof = false;
  bool m_failed = false;
  std::size_t m_count = 0;
  std::string m_long;  // a line that runs past the chunk it started in
};

// Blanks as the settings format knows them: spaces and tabs.
std::string_view trim_blanks(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace w16::detail
