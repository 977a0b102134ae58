/*
 * Answers questions about the machine with constants, and works out the local time, the time zone
 * and the executable's path from the system.
 */
#include "Utils/SysInfo/system_info.h"

#include <glog/logging.h>

#include <QString>
#include <ctime>
#include <tuple>

#include "base/file_util.h"

namespace {

constexpr char kSystemName[] = "LINUX";

}  // namespace

int getComputerModel(char* /*model*/) { return 0; }

int getComputerOSVersion(wchar_t* /*version*/) { return 0; }

int GetNumOfCores() { return 0; }

// The two getters write nothing, so the zeroed buffers make the model an empty string. The os
// result comes from kSystemName, not from os_text.
void GetSystemInfo(std::string& model, std::string& os) {
  char model_text[128] = {};
  wchar_t os_text[128] = {};
  getComputerModel(model_text);
  getComputerOSVersion(os_text);
  LOG(INFO) << "computer model:" << model_text << ", os:" << QString::fromWCharArray(os_text).toStdString();
  model = model_text;
  os = kSystemName;
}

QString getIPAddress() { return kSystemName; }

QString getLocalMac() { return getIPAddress(); }

bool DetectGPU() { return false; }

std::string FormatLocalTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[64];
  // strftime returns 0 when the text does not fit into the buffer, which makes the result empty.
  return {text, std::strftime(text, sizeof text, format, &local)};
}

std::string GetTimeZoneSpan() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  std::tm universal{};
  ::localtime_r(&now, &local);
  ::gmtime_r(&now, &universal);
  const auto local_day = std::tie(local.tm_year, local.tm_yday);
  const auto universal_day = std::tie(universal.tm_year, universal.tm_yday);
  int hours = local.tm_hour - universal.tm_hour;
  // The dates may differ by a day. At 02:00 local and 18:00 universal time the day before, 2 - 18
  // + 24 gives 8. Comparing the year first keeps this right at New Year.
  if (local_day != universal_day) hours += local_day > universal_day ? 24 : -24;
  return (hours > 0 ? "UTC+" : "UTC") + std::to_string(hours);
}

std::string GetExePath() {
  const std::string path = GetAppdataPath();
  // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the result is empty.
  return path.substr(0, path.rfind('/') + 1);
}

std::string GetAppdataPath() { return base::GetExecutablePath().value(); }
