#include "log_files.h"

#include <fcntl.h>

#include <atomic>
#include <ctime>
#include <filesystem>

#include "base/file_util.h"
#include "base/strings.h"

namespace pendrel {
namespace {

constexpr char kExtension[] = ".pendrel";
constexpr size_t kFileBytes = 10 << 20;
constexpr size_t kKeptFiles = 20;

/// Names sort by age; UTC keeps that true across a change of zone.
std::string NewFileName() {
  static std::atomic<unsigned> sequence = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm utc{};
  ::gmtime_r(&now.tv_sec, &utc);
  char second[32];
  std::strftime(second, sizeof second, "%Y%m%d-%H%M%S", &utc);
  return base::StringPrintf("%s-%06ld-%d-%06u%s", second, now.tv_nsec / 1000, ::getpid(), sequence++,
                            kExtension);
}

}  // namespace

LogFiles::LogFiles(const char* folder) {
  std::error_code error;
  folder_ = base::FilePath(std::filesystem::absolute(folder, error));
  if (!error) StartFile();
}

void LogFiles::Append(std::string_view line) {
  if (size_ > 0 && size_ + line.size() > kFileBytes) StartFile();
  if (base::WriteFileDescriptor(file_.get(), line)) {
    size_ += line.size();
  } else {
    // Half a line, left by a full disk, would spoil the next one too.
    [[maybe_unused]] const int ignored = ::ftruncate(file_.get(), static_cast<off_t>(size_));
  }
}

std::vector<base::FilePath> LogFiles::List() const {
  std::vector<base::FilePath> files;
  for (base::FilePath& entry : base::ListDirectory(folder_)) {
    if (entry.Extension() == kExtension) files.push_back(std::move(entry));
  }
  return files;
}

void LogFiles::StartFile() {
  if (!base::CreateDirectory(folder_)) return;
  const base::FilePath path = folder_.Append(NewFileName());
  // Audit records hold message text.
  base::ScopedFd next(::open(path.value().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600));
  if (!next.is_valid()) return;
  file_ = std::move(next);
  size_ = 0;

  const std::vector<base::FilePath> files = List();
  size_t left = files.size();
  for (const base::FilePath& file : files) {
    if (left <= kKeptFiles) break;
    if (file == path) continue;  // The clock may have been set back.
    base::DeleteFile(file);
    --left;
  }
}

}  // namespace pendrel
