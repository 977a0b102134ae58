#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>

#include "base/scoped_fd.h"
#include "patchcore/os.h"
#include "patchcore/utils.h"

namespace os {
namespace {

// Never closed: the lock lasts as long as the process.
std::atomic<int> g_locked_fd{-1};

std::string DataDirectory() { return Utils::GetUserAppDataPath() + "/" + Utils::GetAppProcessName() + "/"; }

std::string PidFile() { return DataDirectory() + "sarvane.pid"; }

bool TryLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool NamesFile(const std::string& path, int fd) {
  struct stat named {};
  struct stat opened {};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}

}  // namespace

void CreateMutexInit(bool /*initial_owner*/, const wchar_t* /*name*/, bool& alreadyRunning) {
  alreadyRunning = false;
  const std::string directory = DataDirectory();
  if (!DirExist(directory.c_str())) ForceCreateDir(directory.c_str());

  const std::string path = PidFile();
  for (;;) {
    LogDebug((::access(path.c_str(), F_OK) == 0 ? "pid file already exists " : "pid file new create ") +
             path);
    base::ScopedFd file(::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
    LogDebug("pid file , fd " + std::to_string(file.get()));
    if (!file.is_valid()) return;
    if (!TryLock(file.get())) {
      LogDebug("pid file , alredy exist flock ret " + std::to_string(errno));
      alreadyRunning = true;
      return;
    }
    // The last holder may have deleted the file between our open and our lock; that lock excludes nobody.
    if (NamesFile(path, file.get())) {
      g_locked_fd = file.release();
      return;
    }
  }
}

void DestroyMutex() {
  const std::string path = PidFile();
  const base::ScopedFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (NamesFile(path, g_locked_fd) || (TryLock(file.get()) && NamesFile(path, file.get()))) {
    DeleteFile(path.c_str());
  }
}

}  // namespace os
