#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace Biz {

/// A moment as local calendar fields. Fields out of range roll over, as in mktime.
class TimeHelper {
 public:
  /// Now.
  TimeHelper();
  TimeHelper(int year, int month, int day, int hour, int minute, int second, int millisecond);

  void FromTimestamp(int64_t seconds);
  void UseCurrentTimestamp();
  /// Reads "2026-7-1 9:30:00"; the fields after a mismatch keep their values.
  bool FromTimeFormat(std::string text);
  /// Reads "20260701093000", dashes ignored; missing fields become 0.
  bool FromTimeSplicing(std::string text);

  void CalculateTimeData();
  std::time_t GetTimestamp();
  /// "20260701093000"
  std::string GetTimeSplicing();
  /// "20260701"
  std::string GetDateSplicing();
  /// "2026-07-01 09:30:00"
  std::string GetFormatTime();

  static int64_t GetCurrentTimestamp();
  static std::string GetCurrentTimestampMs();
  /// The start of the local day.
  static std::string GetCurrentDateTimestampMs();
  /// "2026-07-01T09:30:00.000+00:00"
  static std::string GetUTCTimeString();
  static std::string GetNonce();

 private:
  std::string Format(const char* format);

  int year_ = 0;
  int month_ = 0;
  int day_ = 0;
  int hour_ = 0;
  int minute_ = 0;
  int second_ = 0;
  /// While set, the two below lag behind the fields above.
  bool dirty_ = true;
  std::time_t time_ = 0;
  std::tm normalised_{};
};

}  // namespace Biz
