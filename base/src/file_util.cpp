#include "base/file_util.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "base/random.h"
#include "base/scoped_fd.h"

namespace base {

namespace fs = std::filesystem;

namespace {

// A copy is named ".NAME.saving-XXXXXX", which no file of a user's own is called by chance; the dot hides
// it from listings.
constexpr std::string_view kCopyMarker = ".saving-";
constexpr size_t kRandomLength = 6;
constexpr size_t kCopyNameOverhead = 1 + kCopyMarker.size() + kRandomLength;
// A longer name is cut in the copy's, so that the longest name may still be written.
constexpr size_t kLongestNameInACopy = NAME_MAX - kCopyNameOverhead;
constexpr int kCopyAttempts = 8;
// Where the file system keeps no locks, a copy's age is all that tells a dead writer's from a live one's.
constexpr std::chrono::minutes kUnlockedCopyLifetime(10);

constexpr std::string_view kRandomLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string CopyName(std::string_view name) {
  std::string random(kRandomLength, '\0');
  for (char& letter : random)
    letter = kRandomLetters[RandInt(0, static_cast<int>(kRandomLetters.size()) - 1)];
  return "." + std::string(name.substr(0, kLongestNameInACopy)) + std::string(kCopyMarker) + random;
}

// The name that the copy was made for, cut as CopyName cuts it, or nothing for any other entry.
std::optional<std::string_view> CopiedName(std::string_view entry) {
  if (entry.size() <= kCopyNameOverhead || entry.front() != '.') return std::nullopt;
  const std::string_view random_part = entry.substr(entry.size() - kRandomLength);
  const bool alphanumeric = std::all_of(random_part.begin(), random_part.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
  const std::string_view marker =
      entry.substr(entry.size() - kRandomLength - kCopyMarker.size(), kCopyMarker.size());
  if (!alphanumeric || marker != kCopyMarker) return std::nullopt;
  return entry.substr(1, entry.size() - kCopyNameOverhead);
}

bool LocksAreUnsupported(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS; }

bool NamesTheSameFile(const std::string& name, const struct stat& opened) {
  struct stat named {};
  return ::lstat(name.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// A writer holds a lock on its copy from its creation to its rename, and the lock dies with the writer; a
// copy whose lock can be had is therefore a dead writer's. The identity check keeps a name that was taken
// again.
void RemoveIfStale(const std::string& copy) {
  const ScopedFd file(::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat opened {};
  if (!file.is_valid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return;
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
    const int lock_error = errno;
    const auto age = std::chrono::seconds(std::time(nullptr) - opened.st_mtime);
    if (!LocksAreUnsupported(lock_error) || age < kUnlockedCopyLifetime) return;
  }
  if (NamesTheSameFile(copy, opened)) ::unlink(copy.c_str());
}

// `name` empty takes the copies of every file in the folder.
void RemoveStaleCopies(const FilePath& folder, std::string_view name) {
  std::error_code error;
  for (fs::directory_iterator it(folder.value().empty() ? "." : folder.value(), error), end;
       !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    const std::optional<std::string_view> copied = CopiedName(entry);
    if (copied && (name.empty() || *copied == name.substr(0, kLongestNameInACopy))) {
      RemoveIfStale(it->path().string());
    }
  }
}

// Locked before anyone can take it for stale; one that was taken all the same is given up for another. A copy
// that cannot be locked goes at once, unless no copy can be: then the write goes on without a lock. Made with
// `mode` rather than by mkostemp, whose copies are all 0600, so that the kernel applies the umask and the
// folder's default ACL as to any new file.
ScopedFd CreateLockedCopy(std::string* temporary, const FilePath& path, mode_t mode) {
  for (int attempt = 0; attempt < kCopyAttempts; ++attempt) {
    *temporary = path.DirName().Append(CopyName(path.BaseName().value())).value();
    ScopedFd file(::open(temporary->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!file.is_valid() && errno == EEXIST) continue;
    if (!file.is_valid()) return file;
    const int lock_error = ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
      ::unlink(temporary->c_str());
      return ScopedFd();
    }
    if (status.st_nlink == 0) continue;
    if (lock_error == 0 || LocksAreUnsupported(lock_error)) return file;
    if (NamesTheSameFile(*temporary, status)) ::unlink(temporary->c_str());
  }
  errno = EAGAIN;
  return ScopedFd();
}

constexpr mode_t kPermissionBits = 07777;

// A symbolic link is replaced by the file, so its target's mode is not the one kept.
std::optional<mode_t> ModeOfRegularFile(const FilePath& path) {
  struct stat status {};
  if (::lstat(path.value().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return status.st_mode & kPermissionBits;
}

// Without it a crash after the rename may bring the old name back.
bool SyncFolder(const FilePath& folder) {
  const ScopedFd directory(
      ::open(folder.value().empty() ? "." : folder.value().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return directory.is_valid() && (::fsync(directory.get()) == 0 || errno == EINVAL);
}

}  // namespace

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
  mode &= kPermissionBits;
  const std::optional<mode_t> kept = ModeOfRegularFile(path);
  // Never wider than the result, even for a moment: whoever opens the copy may read what comes later.
  std::string temporary;
  const ScopedFd file = CreateLockedCopy(&temporary, path, kept ? *kept & mode : mode);
  if (!file.is_valid()) return false;
  // The umask narrowed the copy, and a file that was there keeps its own mode all the same.
  const bool written = (!kept || ::fchmod(file.get(), *kept & mode) == 0) &&
                       WriteFileDescriptor(file.get(), contents) && ::fsync(file.get()) == 0 &&
                       ::rename(temporary.c_str(), path.value().c_str()) == 0;
  if (!written) {
    ::unlink(temporary.c_str());
    return false;
  }
  RemoveStaleTemporaries(path);
  return SyncFolder(path.DirName());
}

void RemoveStaleTemporaries(const FilePath& path) {
  RemoveStaleCopies(path.DirName(), path.BaseName().value());
}

void RemoveStaleTemporariesIn(const FilePath& folder) { RemoveStaleCopies(folder, {}); }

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
