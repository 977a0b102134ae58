#pragma once

#include <optional>

#include "OrvisaUISDK/meeting_records.h"

namespace client_mirel {

inline constexpr char kLeaveByUserClick[] = "leave by user click";

/// "ret" of the exit and hang-up actions.
enum LeaveChoice : int { kLeaveAlone = 0, kEndForEveryone = 2 };

/// How a manager answers one leave code of the conference service.
struct LeaveReason {
  enum class Effect { kLeave, kStay, kRefresh };

  int code = 0;
  Effect effect = Effect::kLeave;
  const char* log_line = nullptr;
  /// "cause" of the monitoring record.
  const char* cause = nullptr;
  /// Reason code for `OnLeaveRoomWithReason`; without one the host is not called.
  std::optional<int> host_code = 0;
  /// Replaces the reason text that the service gave.
  const char* host_text = nullptr;
  OVUISDK::OVUISDKFinishCode finish_code = OVUISDK::kFinishNormal;
  /// For `OnLeaveMeeting`; hosts expect the default also after an error.
  const char* leave_text = kLeaveByUserClick;
};

LeaveReason MeetingLeaveReason(int code);
/// Unlike a meeting, a call ends with a hang-up, and counts an unknown code as a join time-out.
/// `finish_code` does not apply. `leaving` says that this side has hung up itself.
LeaveReason CallLeaveReason(int code, bool leaving);

}  // namespace client_mirel
