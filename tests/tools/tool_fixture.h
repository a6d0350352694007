// Runs sterex-render as a user runs it: in a directory of its own, with a settings
// directory of its own, capturing its exit status and output.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace tool_testing {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class SterexRenderTool : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/sterex-render-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    fs::create_directories(dir_ / "config");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool in the test's directory, with its own settings directory so that the
  // user's STEREX.INI plays no part.
  ToolRun Tool(std::vector<std::string> args) { return Run(STEREX_RENDER_TOOL, std::move(args)); }

  // Runs the tool with its stderr on a terminal of its own (where it draws its progress
  // bar); `err` is what the terminal received.
  ToolRun ToolOnTerminal(std::vector<std::string> args) {
    return Run(STEREX_RENDER_TOOL, std::move(args), true);
  }

  // Runs another program the same way.
  ToolRun Run(const std::string& program, std::vector<std::string> args,
              bool errOnTerminal = false) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0) env.emplace_back(*e);
    }
    env.push_back("XDG_CONFIG_HOME=" + (dir_ / "config").string());
    args.insert(args.begin(), program);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const fs::path out = dir_ / ".stdout", err = dir_ / ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The terminal's far end stays open here too, so that nothing it received is lost when
    // the program ends.
    int terminal = -1, far = -1;
    if (errOnTerminal) {
      terminal = posix_openpt(O_RDWR | O_NOCTTY);
      if (terminal >= 0 && grantpt(terminal) == 0 && unlockpt(terminal) == 0)
        far = open(ptsname(terminal), O_RDWR | O_NOCTTY);
      if (far < 0) {
        if (terminal >= 0) close(terminal);
        posix_spawn_file_actions_destroy(&actions);
        return {};
      }
      fcntl(terminal, F_SETFL, O_NONBLOCK);
      posix_spawn_file_actions_adddup2(&actions, far, 2);
    } else {
      posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
    }
    const std::string cwd = fs::current_path();
    fs::current_path(dir_);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    fs::current_path(cwd);
    posix_spawn_file_actions_destroy(&actions);
    ToolRun run;
    if (spawned != 0) return run;
    int status = 0;
    std::string received;
    const auto drain = [&] {
      char buffer[4096];
      for (ssize_t n; terminal >= 0 && (n = read(terminal, buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(n));
    };
    while (waitpid(pid, &status, errOnTerminal ? WNOHANG : 0) == 0) {
      drain();  // a full terminal would hold the program up
      usleep(2000);
    }
    drain();
    if (errOnTerminal) {
      close(far);
      close(terminal);
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(out);
    run.err = errOnTerminal ? received : ReadAll(err);
    fs::remove(out);
    fs::remove(err);
    return run;
  }

  // The names in the test directory, hidden ones included (a temporary file would be).
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename() != "config") names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

}  // namespace tool_testing
