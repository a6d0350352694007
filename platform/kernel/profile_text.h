// The contents of a private-profile file, read and edited line by line.
//
// Lines that are not touched by an edit are kept byte for byte: comments, blank lines,
// unknown keys, their order and their line endings. Sections and keys are matched without
// regard to ASCII case; blanks (spaces and tabs) around names and values do not count.
// The first section of a name and the first key of a name in it are the ones read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace w16::detail {

class ProfileText {
 public:
  explicit ProfileText(std::string_view contents);

  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  // The key names of the section in file order, each once; empty when there is none.
  std::vector<std::string> keys(std::string_view section) const;
  std::vector<std::string> sections() const;

  // Replaces the key's value, or adds the key at the end of the section, or adds the
  // section at the end of the file.
  void set(std::string_view section, std::string_view key, std::string_view value);
  // Removes every line of the key in the section that is read.
  void erase_key(std::string_view section, std::string_view key);
  // Removes every section of the name with all of its lines.
  void erase_section(std::string_view section);

  std::string contents() const;

 private:
  enum class Kind { kOther, kSection, kKey };
  struct Line {
    std::string raw;  // without the line break
    bool cr = false;  // the line ended in CR LF
    Kind kind = Kind::kOther;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed
  };
  static Line parse(std::string raw);
  // [begin, end) of the lines after the first header of the section, or nullopt.
  std::optional<std::pair<std::size_t, std::size_t>> find_section(std::string_view name) const;
  std::size_t section_end(std::size_t header) const;
  Line make_line(std::string raw) const;

  std::vector<Line> m_lines;
  bool m_crlf = false;  // lines this model adds end as the file's first line does
};

// Blanks as the settings format knows them: spaces and tabs.
std::string_view trim_blanks(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace w16::detail
