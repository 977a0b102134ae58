#include <sys/utsname.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdlib>
#include <string_view>

#include "base/file_util.h"
#include "patchcore/utils.h"

namespace Utils {

std::string GetAppFullPath() { return QCoreApplication::applicationFilePath().toStdString(); }

std::string GetAppPath() { return QCoreApplication::applicationDirPath().toStdString() + "/"; }

std::string GetModulePath() { return GetAppPath(); }

std::string GetAppProcessName() {
  return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
}

std::string GetUserAppDataPath() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  return data_home && *data_home ? data_home : base::GetHomeDir().Append(".local/share").value();
}

std::string GetAppUserDataPath() {
  std::string name = GetAppProcessName();
  Trim(name, "_");
  return GetUserAppDataPath() + "/" + name;
}

std::string GetPackagePlatformName() {
  constexpr std::pair<std::string_view, const char*> kPackageNames[] = {
      {"x86_64", "amd64"}, {"aarch64", "arm64"}, {"mips64", "mips64el"}};
  utsname system{};
  if (::uname(&system) != 0) return {};
  for (const auto& [machine, package_name] : kPackageNames) {
    if (machine == system.machine) return package_name;
  }
  return system.machine;
}

std::string GetPackageServerAddress() { return "http://" PACKAGE_SERVER_HOST ":8081/"; }

}  // namespace Utils
