#include "media/stats_report.h"

#include <chrono>

namespace taurel {

Stats::Stats(std::uint32_t ssrc, const char* media_type, const std::string& track_id)
    : type_("ssrc"), id_("ssrc_" + std::to_string(ssrc)) {
  Add("ssrc", ssrc).Add("mediaType", media_type).Add("trackId", track_id);
}

Stats& Stats::Add(const char* name, std::string value) {
  values_.emplace_back(name, std::move(value));
  return *this;
}

StatsReport::StatsReport(std::vector<Stats> stats) : stats_(std::move(stats)) {
  const std::chrono::duration<double, std::milli> now = std::chrono::system_clock::now().time_since_epoch();
  for (const Stats& report : stats_) {
    auto& values = values_.emplace_back();
    for (const auto& [name, value] : report.values_) values.push_back({name, value.c_str()});
    reports_.push_back({report.id_.c_str(), report.type_.c_str(), now.count(), values.data(),
                        static_cast<std::int32_t>(values.size())});
  }
  array_ = {static_cast<std::int32_t>(reports_.size()), reports_.data()};
}

}  // namespace taurel
