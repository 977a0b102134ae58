#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/scoped_fd.h"
#include "testing/wait.h"

namespace test_support {

struct ProcessOptions {
  /// "NAME=value" entries laid over this process's environment.
  std::vector<std::string> environment = {};
  std::string working_directory = {};
  /// Sends standard error into the output instead of to the test's own.
  bool capture_errors = false;
};

/// A program whose standard input and output the test holds. The destructor ends it.
class ChildProcess {
 public:
  /// The first word is looked up in PATH. Throws when the program cannot be started.
  explicit ChildProcess(std::vector<std::string> command, ProcessOptions options = {});
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t pid() const { return pid_; }

  bool Write(std::string_view bytes);
  bool WriteLine(const std::string& line) { return Write(line + '\n'); }
  void CloseInput() { input_.reset(); }

  /// Without its newline; nothing at the end of the output or of the time.
  std::optional<std::string> ReadLine(std::chrono::milliseconds limit = kPatience);
  std::string ReadToEnd(std::chrono::milliseconds limit = kPatience);

  void Signal(int signal);
  /// The exit code, or 128 plus the fatal signal; nothing when it still runs after `limit`.
  std::optional<int> Wait(std::chrono::milliseconds limit = kPatience);

 private:
  bool ReadMore(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  base::ScopedFd input_;
  base::ScopedFd output_;
  std::string unread_;
  std::optional<int> exit_code_;
};

struct CommandResult {
  /// -1 when the command did not end in time.
  int exit_code;
  std::string output;
};

/// Runs a command to its end.
CommandResult RunCommand(std::vector<std::string> command, std::string_view input = {},
                         ProcessOptions options = {});

}  // namespace test_support
