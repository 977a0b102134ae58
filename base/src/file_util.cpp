#include "base/file_util.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "base/scoped_fd.h"

namespace base {

namespace fs = std::filesystem;

bool PathExists(const FilePath& path) { return ::access(path.value().c_str(), F_OK) == 0; }

bool DirectoryExists(const FilePath& path) {
  std::error_code error;
  return fs::is_directory(path.value(), error);
}

bool CreateDirectory(const FilePath& path) {
  std::error_code error;
  fs::create_directories(path.value(), error);
  return DirectoryExists(path);
}

bool DeleteFile(const FilePath& path, bool recursive) {
  std::error_code error;
  if (recursive) {
    fs::remove_all(path.value(), error);
  } else {
    fs::remove(path.value(), error);
  }
  return !error;
}

std::vector<FilePath> ListDirectory(const FilePath& path) {
  std::vector<FilePath> entries;
  std::error_code error;
  for (fs::directory_iterator it(path.value(), error), end; !error && it != end; it.increment(error)) {
    entries.emplace_back(it->path().string());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

bool ReadFileToString(const FilePath& path, std::string* contents) {
  contents->clear();
  const ScopedFd file(::open(path.value().c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.is_valid()) return false;
  char buffer[16384];
  for (;;) {
    const ssize_t count = TEMP_FAILURE_RETRY(::read(file.get(), buffer, sizeof buffer));
    if (count <= 0) return count == 0;
    contents->append(buffer, static_cast<size_t>(count));
  }
}

bool WriteFileDescriptor(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(::write(fd, contents.data(), contents.size()));
    if (count <= 0) return false;
    contents.remove_prefix(static_cast<size_t>(count));
  }
  return true;
}

bool WriteFileAtomically(const FilePath& path, std::string_view contents, mode_t mode) {
  if (path.empty()) return false;
  std::string temporary = path.value() + ".XXXXXX";
  const ScopedFd file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.is_valid()) return false;
  const bool written = ::fchmod(file.get(), mode) == 0 && WriteFileDescriptor(file.get(), contents) &&
                       ::fsync(file.get()) == 0 && ::rename(temporary.c_str(), path.value().c_str()) == 0;
  if (!written) ::unlink(temporary.c_str());
  return written;
}

bool AppendToFile(const FilePath& path, std::string_view contents, mode_t mode) {
  const ScopedFd file(::open(path.value().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, mode));
  return file.is_valid() && WriteFileDescriptor(file.get(), contents);
}

FilePath GetHomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return FilePath(home);
  passwd account{};
  passwd* found = nullptr;
  char buffer[4096];
  ::getpwuid_r(::getuid(), &account, buffer, sizeof buffer, &found);
  return FilePath(found && *found->pw_dir ? found->pw_dir : "/tmp");
}

FilePath GetExecutablePath() {
  std::error_code error;
  return FilePath(fs::read_symlink("/proc/self/exe", error).string());
}

FilePath GetExecutableDirectory() {
  const FilePath executable = GetExecutablePath();
  return executable.empty() ? executable : executable.DirName();
}

}  // namespace base
