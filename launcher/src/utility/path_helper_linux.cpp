#include <fstream>

#include "base/file_util.h"
#include "base/logging.h"
#include "utility/path_helper.h"

namespace utility::PathHelper {
namespace {

constexpr char kDefaultVersion[] = "1.0.0.1";
constexpr char path_step[] = "/";

std::string package_name_;

std::string InUserDirectory(const char* name) {
  base::FilePath directory;
  GetDefaultUserDataDirectory(&directory);
  return directory.Append(name).value();
}

std::string ReadVersion(const std::string& version_file) {
  std::ifstream file(version_file);
  if (!file) {
    BASE_LOG(ERROR) << "[error]: !fs.open(version_file.c_str()), file =\"" << version_file
                    << "\", ver = " << kDefaultVersion;
    return kDefaultVersion;
  }
  std::string version;
  file >> version;
  if (!IsValidVersion(version)) {
    BASE_LOG(ERROR) << "[error]: !IsValidVersion(ver) ver = " << version;
    return kDefaultVersion;
  }
  return version;
}

}  // namespace

void SetPackageName(const std::string& name) { package_name_ = name; }

bool GetDefaultUserDataDirectory(base::FilePath* result) {
  if (result) *result = base::GetHomeDir().Append(package_name_);
  return true;
}

bool AppUserDataDirectoryExists() { return false; }

std::string AppUserDataDirectory() { return InUserDirectory("userdata"); }

std::string AppUserLogsDirectory() { return InUserDirectory("log"); }

std::string AppConfPath() { return InUserDirectory("mac_temp"); }

std::string AppResourcesDataPath() { return AppConfPath(); }

std::string AppResourcesDataCaFile() { return AppConfPath(); }

std::string AppSystemLogsDirectory() { return AppConfPath(); }

std::string GetExePath() {
  const std::string executable = base::GetExecutablePath().value();
  const size_t separator = executable.rfind(path_step);
  return separator == std::string::npos ? executable : executable.substr(0, separator + 1);
}

std::string GetExecutableDirectory() { return GetExePath(); }

std::string GetUsingPath() { return GetExePath() + path_step; }

std::string AppResourcesDirectory() { return base::FilePath(GetExePath()).Append("Resources").value(); }

std::string AppConfGeneralFile() {
  return base::FilePath(AppResourcesDirectory()).Append("general.ini").value();
}

bool IsValidVersion(const std::string& version) { return !version.empty(); }

std::string GetCurrentVersion() {
  const std::string version = ReadVersion(GetExePath() + path_step + "../version");
  BASE_LOG(ERROR) << "ver = " << version;
  return version;
}

}  // namespace utility::PathHelper
