#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <tuple>

#include "base/file_util.h"
#include "base/logging.h"
#include "corlix/host_proxies.h"
#include "log/log_controller.h"
#include "util/input_file.h"
#include "util/system_info.h"

namespace Corlix {
namespace {

constexpr size_t kMostFilesInFolder = 1000;
constexpr int64_t kLargestFileBytes = 60 << 20;

base::FilePath LogFolder() { return base::FilePath(Biz::GetAppLogDir()); }

bool IsSwitchedOff(const char* key) {
  return Biz::ConfigCenterProxy::GetInstance()->GetLocalConfigStringEx(key, "true") == "false";
}

base::FilePath PendrelFolder() { return LogFolder().Append("pendrellogs"); }
base::FilePath OrvisaFolder() { return LogFolder().Append("OrvisaLogs"); }

bool IsRealFolder(const base::FilePath& path) {
  struct stat status {};
  return ::lstat(path.value().c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The other sources lie below the first: each is collected once, and only under its own switch.
bool BelongsToAnotherSource(const base::FilePath& folder, const base::FilePath& walked) {
  return folder != walked && (folder == PendrelFolder() || folder == OrvisaFolder());
}

/// Every file below `folder` that the pattern names, without following links to folders.
std::vector<base::FilePath> FindFiles(const base::FilePath& folder, const char* pattern) {
  std::vector<base::FilePath> found;
  std::vector<base::FilePath> pending = {folder};
  while (!pending.empty()) {
    const base::FilePath current = std::move(pending.back());
    pending.pop_back();
    for (base::FilePath& path : base::ListDirectory(current)) {
      if (IsRealFolder(path)) {
        if (!BelongsToAnotherSource(path, folder)) pending.push_back(std::move(path));
      } else if (::fnmatch(pattern, path.BaseName().value().c_str(), FNM_NOESCAPE) == 0) {
        found.push_back(std::move(path));
      }
    }
  }
  return found;
}

struct LogFile {
  base::FilePath path;
  std::time_t modified;
};

/// The newest first, so that the limit leaves out the oldest.
void SortNewestFirst(std::vector<LogFile>& files) {
  std::sort(files.begin(), files.end(), [](const LogFile& left, const LogFile& right) {
    return std::tie(right.modified, left.path) < std::tie(left.modified, right.path);
  });
}

}  // namespace

bool CorlixLogController::BuildArchive(const base::FilePath& path) {
  Biz::MinizipHelper archive;
  if (!archive.CreateZipFile(path.value())) return false;
  AddUserLocalLog(archive);
  AddPendrelLog(archive);
  AddOrvisaLogs(archive);
  if (archive.CloseZipFile()) return true;
  base::DeleteFile(path);  // Most likely it has filled the disk.
  return false;
}

void CorlixLogController::AddUserLocalLog(Biz::MinizipHelper& archive) {
  DoAddLogFileToZip(LogFolder(), "*.log", archive);
}

void CorlixLogController::AddPendrelLog(Biz::MinizipHelper& archive) {
  if (IsSwitchedOff("switch_upload_pendrel_log")) return;
  DoAddLogFileToZip(PendrelFolder(), "*.pendrel", archive);
}

void CorlixLogController::AddOrvisaLogs(Biz::MinizipHelper& archive) {
  if (IsSwitchedOff("switch_upload_meeting_log")) return;
  DoAddLogFileToZip(OrvisaFolder(), "*.*", archive);
}

void CorlixLogController::DoAddLogFileToZip(const base::FilePath& folder, const char* pattern,
                                            Biz::MinizipHelper& archive) {
  std::vector<LogFile> chosen;
  for (base::FilePath& path : FindFiles(folder, pattern)) {
    const Biz::InputFile file(path);
    if (file.size() > kLargestFileBytes) {
      BASE_LOG(ERROR) << "user log file is to big, will not upload.file name: " << path.BaseName().value()
                      << "file size: " << file.size();
    } else if (file.size() > 0 && ShouldUploadFile(path, task_.startTime, task_.endTime)) {
      chosen.push_back({std::move(path), file.modified()});
    }
  }
  SortNewestFirst(chosen);
  if (chosen.size() > kMostFilesInFolder) chosen.resize(kMostFilesInFolder);
  for (const LogFile& file : chosen) archive.AddFileToZip(file.path.value());
}

bool CorlixLogController::ShouldUploadFile(const base::FilePath& path, int64_t start_ms, int64_t end_ms) {
  const Biz::InputFile file(path);
  return file.is_open() && file.created() <= end_ms / 1000 && file.modified() >= start_ms / 1000;
}

}  // namespace Corlix
