#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>

#include "base/scoped_fd.h"
#include "base/strings.h"
#include "device_facts.h"

PALVEX_BEGIN_SCOPE

namespace {

std::string ReadToEnd(int fd) {
  std::string output;
  char block[4096];
  for (ssize_t count; (count = TEMP_FAILURE_RETRY(::read(fd, block, sizeof block))) > 0;)
    output.append(block, count);
  return output;
}

// One socket serves as the program's input and output: writing to it cannot raise SIGPIPE in the host.
// `errors` says where the program's standard error goes, when not to the host's.
std::optional<std::string> Converse(const char* const* command, const std::string& input,
                                    const char* errors = nullptr) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return std::nullopt;
  const base::ScopedFd ours(ends[0]);
  base::ScopedFd theirs(ends[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, theirs.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, theirs.get(), STDOUT_FILENO);
  if (errors) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors, O_WRONLY, 0);
  pid_t child = 0;
  const int error =
      ::posix_spawnp(&child, command[0], &actions, nullptr, const_cast<char* const*>(command), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return std::nullopt;
  theirs.reset();

  ::send(ours.get(), input.data(), input.size(), MSG_NOSIGNAL);
  ::shutdown(ours.get(), SHUT_WR);
  const std::string output = ReadToEnd(ours.get());
  TEMP_FAILURE_RETRY(::waitpid(child, nullptr, 0));
  return output;
}

}  // namespace

// A missing tool, or one that wants to run as root, would otherwise tell the host's standard error at every
// start; the facts are only its output.
std::optional<std::string> ReadShellOutput(const char* command) {
  const char* const shell[] = {"/bin/sh", "-c", command, nullptr};
  return Converse(shell, "", "/dev/null");
}

bool SudoAccepts(const std::string& password) {
  // -k keeps a recent sudo from vouching for any password.
  const char* const sudo[] = {"sudo", "-k", "-S", "fdisk", "-l", nullptr};
  const std::optional<std::string> output = Converse(sudo, password + '\n');
  if (!output) {
    std::puts("failed to open judgePwd command");
    return false;
  }
  std::string disk_line;
  for (const std::string& line : base::SplitString(*output, "\n")) {
    if (disk_line.empty() && line.find("Disk") != std::string::npos) disk_line = line;
  }
  std::printf("judgePwd content %s\n", disk_line.c_str());
  return !disk_line.empty();
}

PALVEX_END_SCOPE
