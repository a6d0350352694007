// One edit of a private-profile file, streamed from the old file to the new one.
//
// Lines that the edit does not touch are copied byte for byte: comments, blank lines,
// unknown keys, their order and their line endings. The first section of a name and the
// first key of a name in it are the ones read and replaced. Two passes over the old file
// (one to find where the edit goes, one to copy) keep memory bounded by one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace w16::detail {

struct ProfileEdit {
  enum class Kind {
    kSet,           // replace the key's value, or add the key, or add the section
    kEraseKey,      // remove every line of the key in the section that is read
    kEraseSection,  // remove every section of the name with all of its lines
  };
  Kind kind;
  std::string_view section;
  std::string_view key;    // kSet and kEraseKey
  std::string_view value;  // kSet
};

// Where an edit goes in one file, found by the first pass.
struct ProfileEditPlan {
  bool changed = false;  // false: the file already reads as the edit would leave it
  bool crlf = false;     // lines the edit adds end as the file's first line does
  std::size_t lines = 0;
  bool last_blank = true;               // no lines, or the last one is blank
  std::optional<std::size_t> header;    // the first header of the section
  std::size_t section_end = 0;          // the index after the section's last line
  std::optional<std::size_t> key_line;  // the first line of the key in that section
  std::size_t insert_after = 0;         // the section's last key line, or its header
};

// Writes through a buffer. A write that would take the file past the process's file-size
// limit fails instead of being made, since the system would end the process for it
// (SIGXFSZ) and leave the temporary file behind.
class ProfileOutput {
 public:
  explicit ProfileOutput(int fd);
  ProfileOutput(const ProfileOutput&) = delete;
  ProfileOutput& operator=(const ProfileOutput&) = delete;
  bool write(std::string_view data);
  bool line(std::string_view text, bool cr);
  // Writes what is buffered; false if this or any earlier write failed.
  bool flush();

 private:
  int m_fd;
  std::uint64_t m_limit;
  std::uint64_t m_total = 0;  // bytes accepted so far
  std::size_t m_used = 0;
  bool m_failed = false;
  char m_buffer[16384];
};

// The first pass over the old file (in, at its start; -1 when there is none). False when
// it cannot be read.
bool plan_profile_edit(int in, const ProfileEdit& edit, ProfileEditPlan& plan);

// The second pass: the old file (at its start again) with the edit applied, to out. False
// when reading or writing fails.
bool write_profile_edit(int in, const ProfileEdit& edit, const ProfileEditPlan& plan,
                        ProfileOutput& out);

}  // namespace w16::detail
