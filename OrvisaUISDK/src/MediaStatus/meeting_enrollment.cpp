#include "MediaStatus/meeting_enrollment.h"

#include <algorithm>
#include <chrono>

#include "MeetingHttp/rlx_logger.h"
#include "Utils/sdk_constants.h"

namespace {

int64_t NowMs() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

// The wall clock can be set back.
std::string DurationText(int64_t from_ms, int64_t to_ms) {
  return std::to_string(std::max<int64_t>(to_ms - from_ms, 0));
}

}  // namespace

OVMeetingEnrollment* OVMeetingEnrollment::GetInstance() {
  static OVMeetingEnrollment instance;
  return &instance;
}

void OVMeetingEnrollment::OnMeetingKeyEvent(const std::string& stage, bool isStart, bool result,
                                            const std::string& /*text*/) {
  const int64_t now = NowMs();
  const std::lock_guard lock(mutex_);
  if (isStart && stage == PROGRESS_START_JOIN_MEETING) {
    stages_.clear();
    join_start_ms_.reset();
  }
  if (!join_start_ms_) join_start_ms_ = now;

  if (isStart) {
    stages_[stage] = {now, now, std::nullopt};
  } else if (const auto found = stages_.find(stage); found != stages_.end()) {
    found->second.end_ms = now;
    found->second.result = result;
  }
}

void OVMeetingEnrollment::CheckAndPrintJoinProcess() {
  using nlohmann::json;
  const int64_t now = NowMs();
  std::unique_lock lock(mutex_);
  json stages;
  for (const auto& [name, stage] : stages_) {
    // The log store tells an unfinished stage by a result that is a text.
    stages.push_back({{"name", name},
                      {"duration", DurationText(stage.start_ms, stage.end_ms)},
                      {"result", stage.result ? json(*stage.result) : json("true")},
                      {"start", std::to_string(stage.start_ms)}});
  }
  stages_.clear();
  const std::string total = DurationText(join_start_ms_.value_or(now), now);
  lock.unlock();
  monitor::Event({{"value", "meetingStage"}, {"stages", {{"stages", stages}, {"duration", total}}}});
}
