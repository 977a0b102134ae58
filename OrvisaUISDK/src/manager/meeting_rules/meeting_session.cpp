#include "manager/meeting_rules/meeting_session.h"

#include <utility>

namespace client_mirel {

MeetingSession::MeetingSession(std::function<void()> request_member_list, std::chrono::milliseconds period) {
  info_timer_.setInterval(period);
  info_timer_.callOnTimeout(std::move(request_member_list));
}

bool MeetingSession::JoinedOther(const std::string& meeting_uuid) const {
  return joined_meeting_uuid_ && *joined_meeting_uuid_ != meeting_uuid;
}

bool MeetingSession::BeginJoin(const std::string& meeting_uuid) {
  if (joined_meeting_uuid_) return false;
  joined_meeting_uuid_ = meeting_uuid;
  return true;
}

void MeetingSession::Clear() {
  stopUpdateInfoTimer();
  b_join_requested_ = false;
  joined_meeting_uuid_.reset();
}

}  // namespace client_mirel
