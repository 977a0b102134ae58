#pragma once

#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "manager/meeting_rules/meeting_phase.h"

namespace client_mirel {

/// Which room the service has joined, whether the host application has asked to enter it, how far the
/// meeting has come, and the poll of the member list while the user is in it. GUI thread only.
class MeetingSession {
 public:
  /// The host application's member list is asked for again at this period while in the room.
  static constexpr std::chrono::milliseconds kMemberListPeriod{10200};

  explicit MeetingSession(std::function<void()> request_member_list,
                          std::chrono::milliseconds period = kMemberListPeriod);

  /// The host application has asked to enter the room, not only to prepare.
  void RequestJoin() { b_join_requested_ = true; }
  void WithdrawJoin() { b_join_requested_ = false; }
  bool joinRequested() const { return b_join_requested_; }

  /// The service has joined a room for a meeting other than `meeting_uuid`.
  bool JoinedOther(const std::string& meeting_uuid) const;
  /// True only for the first call since the last `Clear`: the service still has to join.
  bool BeginJoin(const std::string& meeting_uuid);
  /// The user is in the room: the member list is polled from now on.
  void startUpdateInfoTimer() { info_timer_.start(); }
  void stopUpdateInfoTimer() { info_timer_.stop(); }
  bool polling() const { return info_timer_.isActive(); }
  /// The room is left: nothing is joined, requested or polled any more. The phase stays as it is.
  void Clear();

  MeetingPhase& phase() { return phase_; }
  const MeetingPhase& phase() const { return phase_; }

 private:
  bool b_join_requested_ = false;
  std::optional<std::string> joined_meeting_uuid_;
  MeetingPhase phase_;
  QTimer info_timer_;
};

}  // namespace client_mirel
