#pragma once

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "taurel/types.h"

namespace taurel {

/// One report under construction.
class Stats {
 public:
  explicit Stats(std::string type) : type_(std::move(type)), id_(type_) {}
  /// An "ssrc" report.
  Stats(std::uint32_t ssrc, const char* media_type, const std::string& track_id);

  Stats& Add(const char* name, std::string value);
  Stats& Add(const char* name, std::int64_t value) { return Add(name, std::to_string(value)); }

 private:
  friend class StatsReport;

  std::string type_;
  std::string id_;
  std::vector<std::pair<const char*, std::string>> values_;
};

/// Owns everything that an RtcStatsReportArray points to.
class StatsReport {
 public:
  explicit StatsReport(std::vector<Stats> stats);
  StatsReport(const StatsReport&) = delete;
  StatsReport& operator=(const StatsReport&) = delete;

  RtcStatsReportArray* array() { return &array_; }

 private:
  const std::vector<Stats> stats_;
  std::list<std::vector<RtcStatsValue>> values_;
  std::vector<RtcStatsReport> reports_;
  RtcStatsReportArray array_{};
};

}  // namespace taurel
