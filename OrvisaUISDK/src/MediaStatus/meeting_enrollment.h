#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

/// Times the stages of a join, named by the PROGRESS_ and PROCESS_ constants. Thread-safe.
class OVMeetingEnrollment {
 public:
  static OVMeetingEnrollment* GetInstance();

  /// Starts or ends a stage; an end without a start is ignored. The start of
  /// PROGRESS_START_JOIN_MEETING begins a new collection. `text` is not recorded.
  void OnMeetingKeyEvent(const std::string& stage, bool isStart, bool result, const std::string& text);
  /// Commits the stages as one "meetingStage" monitoring record and forgets them.
  void CheckAndPrintJoinProcess();

 private:
  struct Stage {
    int64_t start_ms = 0;
    int64_t end_ms = 0;
    std::optional<bool> result;
  };

  std::mutex mutex_;  // Guards every field.
  std::map<std::string, Stage> stages_;
  std::optional<int64_t> join_start_ms_;
};

inline void StartJoinStage(const std::string& stage) {
  OVMeetingEnrollment::GetInstance()->OnMeetingKeyEvent(stage, true, true, "");
}

inline void EndJoinStage(const std::string& stage, bool succeeded) {
  OVMeetingEnrollment::GetInstance()->OnMeetingKeyEvent(stage, false, succeeded, "");
}
