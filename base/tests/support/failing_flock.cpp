// Loaded ahead of the C library, this stands for a file system that keeps no locks, such as NFS without its
// lock manager. FAILING_FLOCK_ERRNO chooses the error; ENOLCK when it is unset.

#include <cerrno>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int flock(int, int) {
  const char* const chosen = std::getenv("FAILING_FLOCK_ERRNO");
  errno = chosen ? std::atoi(chosen) : ENOLCK;
  return -1;
}
