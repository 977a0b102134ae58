#include <cstdlib>

#include "Utils/json_values.h"
#include "manager/main_meeting_manager.h"
#include "manager/payload.h"

namespace client_mirel {

void MainMeetingManager::applyForTalk() {
  tellHost(&HostCallback::OnApplyForTalk, meeting_config_.meeting_uuid, meeting_config_.meeting_id);
}

void MainMeetingManager::appliedMemberList() {
  tellHost(&HostCallback::OnAppliedMemberList, meeting_config_.meeting_id);
}

void MainMeetingManager::updateAppliedMemberList(const Members& members) {
  // The panel of a finished meeting has let go of its rows and would never be told again.
  if (phase().finished()) return;
  roster_.SetApplicants(members, memberMarks());
  notifyTalkAppliedMemberList(MakeVariantMap({{"applied_array", ToArray(roster_.applicants())}}));
}

void MainMeetingManager::dealApplyTalk(std::int64_t decision, const std::vector<std::string>& user_ids) {
  if (!meeting_callback_) return;
  std::vector<std::int64_t> numeric_ids;
  std::string joined_ids;
  for (const std::string& user_id : user_ids) {
    if (!numeric_ids.empty()) joined_ids += ',';
    joined_ids += user_id;
    numeric_ids.push_back(std::strtoll(user_id.c_str(), nullptr, 10));
    roster_.RemoveApplicant(user_id);
  }
  meeting_callback_->OnDealApplyTalk(meeting_config_.meeting_uuid, meeting_config_.meeting_id,
                                     json_values::Dump({{"memberIds", numeric_ids}, {"val", decision}}),
                                     decision, joined_ids);
}

void MainMeetingManager::updateApplyTalkResult(bool agree) {
  if (agree) rights_.GrantTalk();
  notifyApplyTalkResultCallBack(MakeVariantMap({{"b_agree", agree}}));
}

}  // namespace client_mirel
