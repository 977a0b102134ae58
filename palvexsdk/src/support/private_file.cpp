#include "support/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr mode_t kPrivateMode = 0600;
constexpr mode_t kOthersRights = 077;

}  // namespace

base::ScopedFd OpenPrivateFile(const std::string& path, int flags, bool* planted) {
  // Not blocking: a pipe is refused below instead of waited on; for a regular file the flag changes nothing.
  base::ScopedFd file(
      ::open(path.c_str(), flags | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kPrivateMode));
  // ELOOP is a link, ENXIO a pipe that nobody reads or a socket.
  *planted = !file.is_valid() && (errno == ELOOP || errno == ENXIO);
  struct stat status {};
  if (!file.is_valid() || ::fstat(file.get(), &status) != 0) return base::ScopedFd();
  if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
    *planted = true;
    return base::ScopedFd();
  }
  if ((status.st_mode & kOthersRights) != 0) static_cast<void>(::fchmod(file.get(), kPrivateMode));
  return file;
}
