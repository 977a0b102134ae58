#include <fnmatch.h>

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

/// Not recursive: the other sources lie below the first, and each has a switch of its own.
std::vector<base::FilePath> ListLogFiles(const base::FilePath& folder, const char* pattern) {
  std::vector<base::FilePath> files;
  for (base::FilePath& path : base::ListDirectory(folder)) {
    if (files.size() == kMostFilesInFolder) break;
    const std::string name = path.BaseName().value();
    if (::fnmatch(pattern, name.c_str(), FNM_NOESCAPE) != 0) continue;
    const int64_t size = Biz::InputFile(path).size();
    if (size > kLargestFileBytes) {
      BASE_LOG(ERROR) << "user log file is to big, will not upload.file name: " << name
                      << "file size: " << size;
    } else if (size > 0) {
      files.push_back(std::move(path));
    }
  }
  return files;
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
  DoAddLogFileToZip(LogFolder().Append("pendrellogs"), "*.pendrel", archive);
}

void CorlixLogController::AddOrvisaLogs(Biz::MinizipHelper& archive) {
  if (IsSwitchedOff("switch_upload_meeting_log")) return;
  DoAddLogFileToZip(LogFolder().Append("OrvisaLogs"), "*.*", archive);
}

void CorlixLogController::DoAddLogFileToZip(const base::FilePath& folder, const char* pattern,
                                            Biz::MinizipHelper& archive) {
  const std::vector<base::FilePath> files = ListLogFiles(folder, pattern);
  for (auto file = files.rbegin(); file != files.rend(); ++file) {
    if (ShouldUploadFile(*file, task_.startTime, task_.endTime)) archive.AddFileToZip(file->value());
  }
}

bool CorlixLogController::ShouldUploadFile(const base::FilePath& path, int64_t start_ms, int64_t end_ms) {
  const Biz::InputFile file(path);
  return file.is_open() && file.created() <= end_ms / 1000 && file.modified() >= start_ms / 1000;
}

}  // namespace Corlix
