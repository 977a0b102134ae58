#include "rtcsdk/logger.h"

#include <dirent.h>
#include <glog/logging.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace {

constexpr char kProgramName[] = "orvisa";
constexpr std::size_t kPruneAboveFiles = 20;
constexpr std::size_t kFilesKept = 10;
constexpr int kLogFileMegabytes = 5;

// glog is one per process and aborts on a second start, so all logger objects take turns.
std::mutex glog_mutex;

void PruneFolder(const std::string& folder) {
  std::map<long, std::string> files;
  GetAllFiles(folder, files);
  if (files.size() <= kPruneAboveFiles) return;
  while (files.size() > kFilesKept) {
    std::remove(files.begin()->second.c_str());
    files.erase(files.begin());
  }
}

}  // namespace

void GetAllFiles(std::string folder, std::map<long, std::string>& files) {
  const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
  if (!directory) return;
  while (const dirent* entry = ::readdir(directory.get())) {
    const std::string name = entry->d_name;
    if (name.find(kProgramName) == std::string::npos) continue;
    const std::string path = folder + "/" + name;
    if (const long modified = FileLastModify(path); modified != -1) files.emplace(modified, path);
  }
}

long FileLastModify(const std::string path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mtime : -1;
}

namespace OVRTCMediaSdk {

OVRTCLogger* OVRTCLogger::getInstance() {
  static OVRTCLogger instance;
  return &instance;
}

void OVRTCLogger::SetLogPath(const char* path) {
  const std::lock_guard lock(glog_mutex);
  if (!path || started_ || google::IsGoogleLoggingInitialized()) return;
  started_ = true;

  // glog opens its file at the first line, and the host (or InitMeeting) may change the working directory
  // before that: a relative folder means the one it names now.
  std::error_code error;
  const std::filesystem::path given(path);
  std::filesystem::path absolute = std::filesystem::absolute(given, error).lexically_normal();
  if (error) absolute = given;
  if (!absolute.has_filename()) absolute = absolute.parent_path();
  const std::string folder = absolute.string();
  std::filesystem::create_directories(folder, error);
  PruneFolder(folder);

  FLAGS_logtostderr = false;
  FLAGS_logbufsecs = 0;
  FLAGS_max_log_size = kLogFileMegabytes;
  FLAGS_stop_logging_if_full_disk = true;
  google::InitGoogleLogging(kProgramName);
  google::SetLogDestination(google::GLOG_INFO, (folder + "/" + kProgramName + "-").c_str());
  // The one file holds every severity. Left alone, glog would copy warnings and errors into /tmp.
  for (const auto severity : {google::GLOG_WARNING, google::GLOG_ERROR, google::GLOG_FATAL}) {
    google::SetLogDestination(severity, "");
  }
}

void OVRTCLogger::StopLog() {
  const std::lock_guard lock(glog_mutex);
  if (!started_) return;
  started_ = false;
  if (google::IsGoogleLoggingInitialized()) google::ShutdownGoogleLogging();
}

}  // namespace OVRTCMediaSdk
