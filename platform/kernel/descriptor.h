// A file descriptor closed when it goes out of scope.
#pragma once

#include <unistd.h>

#include <cerrno>

namespace w16::detail {

class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }
  // Hands the descriptor over without closing it.
  int release() {
    int fd = m_fd;
    m_fd = -1;
    return fd;
  }
  // Closes now and tells whether the close succeeded (a late write error shows here).
  bool close() {
    int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 || errno == EINTR;
  }

 private:
  int m_fd;
};

}  // namespace w16::detail
