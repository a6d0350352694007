// Streaming edits of private-profile files.
#include "platform/kernel/profile_edit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/kernel/profile_lines.h"

namespace w16::detail {
namespace {

// Loops because write may take fewer bytes than asked. A call interrupted by a signal is retried,
// and a return of 0 counts as failure so the loop cannot spin without progress.
bool write_all(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The soft limit in bytes. With no limit, or when the query fails, the largest value makes the
// check in ProfileOutput::write pass.
std::uint64_t file_size_limit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::numeric_limits<std::uint64_t>::max();
  return limit.rlim_cur;
}

// The key's line as a set writes it: the name keeps the spelling the file gives it.
bool reads_as(std::string_view raw, std::string_view name, std::string_view value) {
  // The length test comes first so that the index and substr after it stay in range. For Size and
  // 10, "Size=10" matches (4 + 1 + 2 = 7), while "Size = 10" has 9 characters and gets rewritten.
  return raw.size() == name.size() + 1 + value.size() && raw.substr(0, name.size()) == name &&
         raw[name.size()] == '=' && raw.substr(name.size() + 1) == value;
}

}  // namespace

ProfileOutput::ProfileOutput(int fd) : m_fd(fd), m_limit(file_size_limit()) {}

bool ProfileOutput::write(std::string_view data) {
  if (m_failed) return false;
  // Subtracting cannot wrap, because m_total never passes m_limit; adding the sizes could. With a
  // limit of 100 and 90 accepted, 11 more bytes are refused.
  if (data.size() > m_limit - m_total) {
    m_failed = true;
    return false;
  }
  m_total += data.size();
  // Buffered bytes go out first to keep the order. With 16000 held, 500 more do not fit in the
  // remaining 384, so the buffer is flushed and they start at offset 0. Data larger than the whole
  // buffer is written directly.
  if (data.size() > sizeof m_buffer - m_used) {
    if (!flush()) return false;
    if (data.size() > sizeof m_buffer) {
      m_failed = !write_all(m_fd, data.data(), data.size());
      return !m_failed;
    }
  }
  std::memcpy(m_buffer + m_used, data.data(), data.size());
  m_used += data.size();
  return true;
}

bool ProfileOutput::line(std::string_view text, bool cr) {
  return write(text) && write(cr ? "\r\n" : "\n");
}

bool ProfileOutput::flush() {
  if (m_failed) return false;
  m_failed = !write_all(m_fd, m_buffer, m_used);
  m_used = 0;
  return !m_failed;
}

// Records line indices that write_profile_edit relies on, so both passes must see the same
// content. For [A], x=1, a blank line and [B], editing A gives header 0, insert_after 1 and
// section_end 3.
bool plan_profile_edit(int in, const ProfileEdit& edit, ProfileEditPlan& plan) {
  plan = ProfileEditPlan{};
  const std::string_view section = trim_blanks(edit.section);
  const std::string_view key = trim_blanks(edit.key);
  bool section_over = false;
  if (in >= 0) {
    ProfileLineReader reader(in);
    ProfileLine line;
    std::size_t i = 0;
    for (; reader.next(line); ++i) {
      if (i == 0) plan.crlf = line.cr;
      plan.last_blank = trim_blanks(line.raw).empty();
      if (line.kind == ProfileLineKind::kSection) {
        const bool named = equal_ignoring_case(line.name, section);
        // Tested before the header is recorded, so a header does not close its own section. A
        // later header of the same name does close it.
        if (plan.header && !section_over) {
          plan.section_end = i;
          section_over = true;
        }
        if (!plan.header && named) {
          plan.header = i;
          plan.insert_after = i;
        }
        if (named && edit.kind == ProfileEdit::Kind::kEraseSection) plan.changed = true;
        continue;
      }
      if (!plan.header || section_over || line.kind != ProfileLineKind::kKey) continue;
      // Moves on every key line, matching or not; blank lines and comments leave it alone.
      plan.insert_after = i;
      if (!equal_ignoring_case(line.name, key)) continue;
      if (edit.kind == ProfileEdit::Kind::kEraseKey) plan.changed = true;
      if (edit.kind == ProfileEdit::Kind::kSet && !plan.key_line) {
        plan.key_line = i;
        if (!reads_as(line.raw, line.name, edit.value)) plan.changed = true;
      }
    }
    if (reader.failed()) return false;
    plan.lines = i;
  }
  if (plan.header && !section_over) plan.section_end = plan.lines;
  // Also covers a missing section and a missing file, whereas erasing from a missing file changes
  // nothing.
  if (edit.kind == ProfileEdit::Kind::kSet && !plan.key_line) plan.changed = true;
  return true;
}

bool write_profile_edit(int in, const ProfileEdit& edit, const ProfileEditPlan& plan,
                        ProfileOutput& out) {
  const std::string_view section = trim_blanks(edit.section);
  const std::string_view key = trim_blanks(edit.key);
  // A replaced line passes its own name and ending; an added one passes the trimmed key and
  // plan.crlf.
  auto key_line = [&](std::string_view name, bool cr) {
    return out.write(name) && out.write("=") && out.line(edit.value, cr);
  };
  if (in >= 0) {
    ProfileLineReader reader(in);
    ProfileLine line;
    bool skipping = false;  // inside a section that is being removed
    for (std::size_t i = 0; reader.next(line); ++i) {
      const bool in_section = plan.header && i > *plan.header && i < plan.section_end;
      bool keep = true;
      switch (edit.kind) {
        case ProfileEdit::Kind::kEraseSection:
          // Decided afresh at each header, so copying resumes at a different name and stops again
          // at a repeat.
          if (line.kind == ProfileLineKind::kSection)
            skipping = equal_ignoring_case(line.name, section);
          keep = !skipping;
          break;
        case ProfileEdit::Kind::kEraseKey:
          keep = !(in_section && line.kind == ProfileLineKind::kKey &&
                   equal_ignoring_case(line.name, key));
          break;
        case ProfileEdit::Kind::kSet:
          if (plan.key_line && i == *plan.key_line) {
            if (!key_line(line.name, line.cr)) return false;
            keep = false;
          }
          break;
      }
      if (keep && !out.line(line.raw, line.cr)) return false;
      // After the section's last key, so blank lines and comments that lead into the next
      // section stay with it.
      if (edit.kind == ProfileEdit::Kind::kSet && !plan.key_line && plan.header &&
          i == plan.insert_after && !key_line(key, plan.crlf))
        return false;
    }
    if (reader.failed()) return false;
  }
  // Also reached without an old file, where last_blank is still true and no blank line is written
  // first.
  if (edit.kind == ProfileEdit::Kind::kSet && !plan.header) {
    // A blank line keeps the new section apart from what the file held.
    if (!plan.last_blank && !out.line("", plan.crlf)) return false;
    if (!(out.write("[") && out.write(section) && out.line("]", plan.crlf) &&
          key_line(key, plan.crlf)))
      return false;
  }
  // The last bytes may still be in the buffer, so success is known only after this.
  return out.flush();
}

}  // namespace w16::detail
