#include "keystore/status_report.h"

#include <atomic>
#include <ctime>

#include "cipherkit/result_codes.h"
#include "log/log.h"

namespace cipherkit {
namespace {

std::atomic<status_report_callback> g_callback{nullptr};
std::atomic<time_t> g_not_activated_reported{0};
std::atomic<time_t> g_no_channel_reported{0};

bool IsDue(std::atomic<time_t>& reported, time_t now) {
  const time_t elapsed = now - reported;
  // A clock that was set back must not silence the reports until it has caught up.
  if (elapsed == 0 || elapsed == 1) return false;
  reported = now;
  return true;
}

}  // namespace

void device_status_report_time_init() {
  g_not_activated_reported = 0;
  g_no_channel_reported = 0;
}

void SetStatusCallback(status_report_callback callback) {
  device_status_report_time_init();
  g_callback = callback;
}

void device_status_report(int code) {
  const time_t now = std::time(nullptr);
  LogInfo("current time = %ld \r\n", static_cast<long>(now));
  const bool due = code == kErrDeviceDestroyed || code == kErrDeviceNumberDiffers ||
                   (code == kErrNotActivated && IsDue(g_not_activated_reported, now)) ||
                   (code == kErrNoChannel && IsDue(g_no_channel_reported, now));
  if (const status_report_callback callback = g_callback; due && callback) callback(code);
}

}  // namespace cipherkit
