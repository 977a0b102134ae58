#include "util/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace Biz {

// Without O_NONBLOCK, opening a named pipe would wait for its writer.
InputFile::InputFile(const base::FilePath& path)
    : file_(::open(path.value().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
  struct stat status {};
  if (!is_open() || ::fstat(file_.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    file_.reset();
    return;
  }
  size_ = status.st_size;
  created_ = modified_ = status.st_mtime;
  struct statx extended {};
  if (::statx(file_.get(), "", AT_EMPTY_PATH, STATX_BTIME, &extended) == 0 &&
      (extended.stx_mask & STATX_BTIME)) {
    created_ = std::min<std::time_t>(extended.stx_btime.tv_sec, modified_);
  }
}

int64_t InputFile::Read(int64_t offset, char* buffer, int64_t count) const {
  int64_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(file_.get(), buffer + done, count - done, offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += got;
  }
  return done;
}

}  // namespace Biz
