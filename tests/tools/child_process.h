// Running part of a test in a child process, for what ends a process: signals and their
// handlers.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace tool_testing {

// Runs `body` in a child with a clean signal mask; the child's exit code, or minus the
// signal that ended it.
template <typename Body>
int InChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace tool_testing
