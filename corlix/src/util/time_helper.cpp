#include "util/time_helper.h"

#include <chrono>
#include <cstdio>

#include "base/random.h"
#include "base/strings.h"

namespace Biz {
namespace {

constexpr int kTmBaseYear = 1900;

template <typename Unit>
int64_t Now() {
  return std::chrono::duration_cast<Unit>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string FormatTime(const char* format, const std::tm& time) {
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, format, &time));
}

}  // namespace

TimeHelper::TimeHelper() { UseCurrentTimestamp(); }

TimeHelper::TimeHelper(int year, int month, int day, int hour, int minute, int second, int)
    : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second) {}

void TimeHelper::FromTimestamp(int64_t seconds) {
  const std::time_t time = seconds;
  std::tm local{};
  ::tzset();
  ::localtime_r(&time, &local);
  *this = TimeHelper(local.tm_year + kTmBaseYear, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min, local.tm_sec, 0);
}

void TimeHelper::UseCurrentTimestamp() { FromTimestamp(GetCurrentTimestamp()); }

bool TimeHelper::FromTimeFormat(std::string text) {
  std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year_, &month_, &day_, &hour_, &minute_, &second_);
  dirty_ = true;
  return true;
}

bool TimeHelper::FromTimeSplicing(std::string text) {
  text = base::ReplaceAll(text, "-", "");
  const auto field = [&](size_t start, size_t length) {
    int value = 0;
    if (text.size() >= start + length) base::StringToInt(text.substr(start, length), &value);
    return value;
  };
  *this = TimeHelper(field(0, 4), field(4, 2), field(6, 2), field(8, 2), field(10, 2), field(12, 2), 0);
  return true;
}

void TimeHelper::CalculateTimeData() {
  normalised_ = {};
  normalised_.tm_year = year_ >= kTmBaseYear ? year_ - kTmBaseYear : year_;
  normalised_.tm_mon = month_ >= 1 ? month_ - 1 : month_;
  normalised_.tm_mday = day_;
  normalised_.tm_hour = hour_;
  normalised_.tm_min = minute_;
  normalised_.tm_sec = second_;
  normalised_.tm_isdst = -1;  // The zone's rules decide.
  time_ = std::mktime(&normalised_);
  dirty_ = false;
}

std::time_t TimeHelper::GetTimestamp() {
  if (dirty_) CalculateTimeData();
  return time_;
}

std::string TimeHelper::GetTimeSplicing() { return Format("%Y%m%d%H%M%S"); }

std::string TimeHelper::GetDateSplicing() { return Format("%Y%m%d"); }

std::string TimeHelper::GetFormatTime() { return Format("%Y-%m-%d %H:%M:%S"); }

std::string TimeHelper::Format(const char* format) {
  if (dirty_) CalculateTimeData();
  return FormatTime(format, normalised_);
}

int64_t TimeHelper::GetCurrentTimestamp() { return Now<std::chrono::seconds>(); }

std::string TimeHelper::GetCurrentTimestampMs() { return std::to_string(Now<std::chrono::milliseconds>()); }

std::string TimeHelper::GetCurrentDateTimestampMs() {
  const TimeHelper now;
  return std::to_string(TimeHelper(now.year_, now.month_, now.day_, 0, 0, 0, 0).GetTimestamp() * 1000);
}

std::string TimeHelper::GetUTCTimeString() {
  const int64_t milliseconds = Now<std::chrono::milliseconds>();
  const std::time_t seconds = milliseconds / 1000;
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  return FormatTime("%Y-%m-%dT%H:%M:%S", utc) +
         base::StringPrintf(".%03d+00:00", static_cast<int>(milliseconds % 1000));
}

std::string TimeHelper::GetNonce() {
  return std::to_string(Now<std::chrono::nanoseconds>()) + std::to_string(base::RandInt(1000, 9999));
}

}  // namespace Biz
