/*
 * Starts a program with posix_spawnp and holds the other ends of its standard input and output.
 * Reads go through ReadMore, which adds to unread_; ReadLine takes one line out of it and
 * ReadToEnd takes the rest, so the two can be mixed. Wait reaps the child and keeps its exit code,
 * after which Signal does nothing. RunCommand builds on these to feed, drain and reap one program.
 */
#include "testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "base/strings.h"

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kTimeToTerminate(5);

// The pointers lead into `words`, which must outlive them unchanged; the null entry ends the list.
std::vector<char*> AsArgumentVector(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

void AddInheritedVariables(std::vector<std::string>& environment) {
  for (char** entry = environ; *entry; ++entry) {
    // The name keeps its "=": "PATH=/bin" gives "PATH=", which an own entry "PATHS=x" does not
    // match.
    const std::string_view name(*entry, std::strcspn(*entry, "=") + 1);
    const auto overrides = [name](const std::string& own) { return base::StartsWith(own, name); };
    if (std::none_of(environment.begin(), environment.end(), overrides)) environment.emplace_back(*entry);
  }
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> command, ProcessOptions options) {
  // The input is a socket so that writing to a dead child fails instead of raising SIGPIPE.
  int input[2];
  int output[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
    throw std::runtime_error("out of file descriptors");
  }
  input_.reset(input[0]);
  output_.reset(output[0]);
  // This process's copies of the child's ends close when the constructor returns; an output end
  // left open here would keep the reader from ever seeing the end.
  const base::ScopedFd child_input(input[1]);
  const base::ScopedFd child_output(output[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, child_input.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, child_output.get(), STDOUT_FILENO);
  if (options.capture_errors) posix_spawn_file_actions_adddup2(&actions, child_output.get(), STDERR_FILENO);
  if (!options.working_directory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.working_directory.c_str());
  }
  AddInheritedVariables(options.environment);
  const int error =
      ::posix_spawnp(&pid_, command.at(0).c_str(), &actions, nullptr, AsArgumentVector(command).data(),
                     AsArgumentVector(options.environment).data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(error));
}

// The closed input and SIGTERM let the program end by itself; after five seconds comes SIGKILL,
// and the last Wait reaps it.
ChildProcess::~ChildProcess() {
  CloseInput();
  Signal(SIGTERM);
  if (Wait(kTimeToTerminate)) return;
  Signal(SIGKILL);
  Wait();
}

bool ChildProcess::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(::send(input_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL));
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(count));
  }
  return true;
}

bool ChildProcess::ReadMore(Clock::time_point deadline) {
  // Rounded up, so that 0.4 ms left polls for 1 ms instead of giving up early at 0. Past the
  // deadline poll still looks once, so output that is already there is read.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  pollfd readable{output_.get(), POLLIN, 0};
  if (TEMP_FAILURE_RETRY(::poll(&readable, 1, left > 0 ? static_cast<int>(left) : 0)) <= 0) return false;
  char buffer[65536];
  const ssize_t count = TEMP_FAILURE_RETRY(::read(output_.get(), buffer, sizeof buffer));
  if (count > 0) unread_.append(buffer, static_cast<size_t>(count));
  return count > 0;
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  size_t end;
  while ((end = unread_.find('\n')) == std::string::npos) {
    // A last line without a newline stays in unread_ for ReadToEnd.
    if (!ReadMore(deadline)) return std::nullopt;
  }
  std::string line = unread_.substr(0, end);
  unread_.erase(0, end + 1);
  return line;
}

std::string ChildProcess::ReadToEnd(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (ReadMore(deadline) && Clock::now() < deadline) continue;
  return std::exchange(unread_, {});
}

void ChildProcess::Signal(int signal) {
  if (!exit_code_) ::kill(pid_, signal);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  int status = 0;
  // waitpid answers 0 while the child runs and can reap it only once, so the result is kept. A
  // child ended by SIGTERM, 15, gives 143.
  if (!exit_code_ && WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, limit)) {
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return exit_code_;
}

CommandResult RunCommand(std::vector<std::string> command, std::string_view input, ProcessOptions options) {
  ChildProcess child(std::move(command), std::move(options));
  // A filter stops reading while nobody takes its output, so feed and drain it at the same time.
  std::thread feeder([&] {
    child.Write(input);
    child.CloseInput();
  });
  std::string output = child.ReadToEnd();
  const int exit_code = child.Wait().value_or(-1);
  // If the child still runs, killing it makes a blocked send fail; without that, join could wait
  // forever.
  child.Signal(SIGKILL);
  feeder.join();
  return {exit_code, std::move(output)};
}

}  // namespace test_support
