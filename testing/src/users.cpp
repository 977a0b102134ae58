#include "testing/users.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace test_support {

std::string WhyNoProcessCanRunAs(uid_t uid) {
  if (uid == geteuid()) return "this process runs as user " + std::to_string(uid) + " already";
  // The child of a process with threads may only make calls that are safe after fork, as these are.
  const pid_t probe = fork();
  if (probe < 0) return std::string("fork failed: ") + std::strerror(errno);
  if (probe == 0) _exit(setuid(uid) == 0 ? 0 : errno);
  int status = 0;
  while (waitpid(probe, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  const std::string why = WIFEXITED(status) ? std::strerror(WEXITSTATUS(status)) : "the probe did not exit";
  return "no process may run as user " + std::to_string(uid) + " here: " + why;
}

}  // namespace test_support
