#include "manager/leave_reason.h"

#include "conference_terms/conference_codes.h"

namespace client_mirel {
namespace {

using namespace OVUISDK;
using Effect = LeaveReason::Effect;

constexpr char kNetworkLost[] = "exit meeting, because network is disconnect.";
constexpr char kSignalFailed[] = "SignalRegisterFailed or ReconnectedFailed";

// Being removed (0) does not end a meeting: the host's "memberRemoved" or "meetingEnd" does.
constexpr LeaveReason kReasons[] = {
    {0, Effect::kStay, "exit meeting, because by hang up by other.", "Hangup By Other"},
    {1, Effect::kLeave, "exit meeting, because other client enter meeting.", "Other Client Enter",
     std::nullopt, nullptr, kFinishJoinedElsewhere},
    {2, Effect::kLeave, kNetworkLost, kSignalFailed, 4, kSignalFailed},
    {3, Effect::kLeave, kNetworkLost, kSignalFailed, 4, kSignalFailed},
    {6, Effect::kLeave, "exit meeting, because room is full.", "Full Meeting Room", 5,
     "OVUISDKErrorCodeRoomFull"},
    {8, Effect::kLeave, nullptr, nullptr, 0, nullptr, kFinishNormal, "OVConferenceLeaveCodeSpy"},
    {9, Effect::kRefresh},
    {10, Effect::kStay},
    {11, Effect::kStay},
    {12, Effect::kStay},
    {13, Effect::kLeave, nullptr, nullptr, 8, ""},
    {14, Effect::kLeave, nullptr, "NoAvailablService"},
    {15, Effect::kLeave, nullptr, "hangUpAll", 0, nullptr, kFinishHungUpByHost, "leave by hangUpAll"},
    {16, Effect::kLeave, nullptr, "InitializedFailed"},
    {17, Effect::kLeave, nullptr, "enterRoom Outtime"},
};

std::optional<LeaveReason> Find(int code) {
  for (const LeaveReason& reason : kReasons) {
    if (reason.code == code) return reason;
  }
  return std::nullopt;
}

}  // namespace

LeaveReason MeetingLeaveReason(int code) { return Find(code).value_or(LeaveReason{code}); }

LeaveReason CallLeaveReason(int code, bool leaving) {
  if (code != kLeaveHungUp) return Find(code).value_or(MeetingLeaveReason(kLeaveJoinTimeout));
  LeaveReason reason{code};
  reason.host_code.reset();
  if (!leaving) {
    reason.log_line = MeetingLeaveReason(code).log_line;
    reason.cause = reason.leave_text = "Hangup By Peer";
  }
  return reason;
}

}  // namespace client_mirel
